// Every dialog opens centred over the window that opened it, each time it opens: a dialog with a
// parent, one made without a parent while another window is in use, the message service's boxes
// (whose size is settled only as they show), near the screen's edge and after the user moved it.
#include "DialogPlacement.h"
#include "MessageService.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

// How far a window's frame centre lies from another's.
QPoint desvio(const QWidget* w, const QWidget* sobre)
{
    const QRect a = w->frameGeometry();
    const QRect b = sobre->frameGeometry();
    return QPoint(2 * a.x() + a.width() - 2 * b.x() - b.width(), 2 * a.y() + a.height() - 2 * b.y() - b.height()) / 2;
}

::testing::AssertionResult centrada(const QWidget* w, const QWidget* sobre)
{
    const QPoint d = desvio(w, sobre);
    if (std::abs(d.x()) <= 1 && std::abs(d.y()) <= 1)
        return ::testing::AssertionSuccess();
    const QRect a = w->frameGeometry();
    const QRect b = sobre->frameGeometry();
    return ::testing::AssertionFailure() << "frame " << a.x() << "," << a.y() << " " << a.width() << "x" << a.height()
                                         << " over " << b.x() << "," << b.y() << " " << b.width() << "x" << b.height();
}

// A window of the program, in normal state at a given frame position.
std::unique_ptr<QWidget> janela(const QRect& frame)
{
    auto w = std::make_unique<QWidget>();
    w->resize(frame.size());
    w->show();
    w->move(frame.topLeft());
    QApplication::processEvents();
    return w;
}

class DialogPlacementTest : public ::testing::Test
{
protected:
    void SetUp() override { MessageService::ClearResponder(); }
    QRect tela() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

TEST_F(DialogPlacementTest, ADialogOpensCentredOverItsParentWhereverTheParentIs)
{
    const QRect posicoes[] = {QRect(20, 30, 400, 300), QRect(330, 210, 420, 340), QRect(150, 60, 240, 500)};
    for (const QRect& p : posicoes) {
        SCOPED_TRACE(p.x());
        auto dono = janela(p);
        QDialog d(dono.get());
        d.resize(220, 130);
        d.show();
        EXPECT_TRUE(centrada(&d, dono.get()));
        // Moved by the user, closed and opened again: centred again.
        d.move(5, 5);
        d.hide();
        d.show();
        EXPECT_TRUE(centrada(&d, dono.get()));
    }
}

TEST_F(DialogPlacementTest, ADialogThatPlacedItselfWhenMadeStillOpensOverItsWindow)
{
    // Forms that used to put themselves in the screen's centre before they were shown.
    auto dono = janela(QRect(70, 20, 500, 400));
    for (const bool comDono : {true, false}) {
        SCOPED_TRACE(comDono);
        QDialog d(comDono ? dono.get() : nullptr);
        d.setFixedSize(300, 120);
        d.move(QGuiApplication::primaryScreen()->availableGeometry().center() - d.rect().center());
        QApplication::setActiveWindow(dono.get());
        d.show();
        EXPECT_TRUE(centrada(&d, dono.get()));
        QApplication::processEvents();
        EXPECT_TRUE(centrada(&d, dono.get()));
    }
}

TEST_F(DialogPlacementTest, ADialogMadeWithoutAParentOpensOverTheModalWindowInUse)
{
    auto dono = janela(QRect(40, 40, 600, 450));
    QDialog modal(dono.get());
    modal.resize(360, 260);
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    // Moved aside, so that its centre and its owner's differ.
    modal.move(60, 70);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeModalWidget(), &modal);
    QDialog solta;
    solta.resize(200, 100);
    solta.show();
    EXPECT_TRUE(centrada(&solta, &modal));
    EXPECT_EQ(DialogPlacement::Opener(&solta), &modal);
}

TEST_F(DialogPlacementTest, MessageBoxesOfTheServiceOpenCentredOverTheirWindow)
{
    // A short text and a long one: a message box settles its size only as it shows.
    const QString textos[] = {QStringLiteral("Curta."),
                              QStringLiteral("Uma mensagem longa que ocupa várias linhas do quadro.\n").repeated(8)};
    auto dono = janela(QRect(90, 70, 560, 420));
    for (const QString& texto : textos) {
        QRect quadro;
        QRect sobre;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(centrada(box, dono.get()));
            quadro = box->frameGeometry();
            box->done(QMessageBox::Ok);
        });
        MessageService::Show(texto, QStringLiteral("Atenção"), MB_OK | MB_ICONWARNING, dono.get());
        EXPECT_FALSE(quadro.isEmpty());
    }
}

TEST_F(DialogPlacementTest, ADialogThatSizesItselfAsItShowsIsCentredAtItsFinalSize)
{
    // Resized by its show handler, or grown by its layout around what the show handler wrote.
    class Crescente : public QDialog
    {
    public:
        Crescente(QWidget* dono, bool porLayout) : QDialog(dono), m_porLayout(porLayout)
        {
            auto* l = new QVBoxLayout(this);
            l->addWidget(m_texto = new QLabel(QStringLiteral("?"), this));
        }

    protected:
        void showEvent(QShowEvent* e) override
        {
            if (m_porLayout)
                m_texto->setText(QStringLiteral("Uma linha bem mais longa do que a primeira, escrita ao mostrar.\n").repeated(12));
            else
                resize(340, 280);
            QDialog::showEvent(e);
        }

    private:
        bool m_porLayout;
        QLabel* m_texto = nullptr;
    };
    auto dono = janela(QRect(60, 50, 640, 520));
    for (const bool porLayout : {false, true}) {
        SCOPED_TRACE(porLayout);
        Crescente d(dono.get(), porLayout);
        d.show();
        const QSize mostrada = d.size();
        QApplication::processEvents();
        EXPECT_EQ(d.size(), mostrada); // it had its final size when it appeared
        EXPECT_GT(d.width(), 300);
        EXPECT_TRUE(centrada(&d, dono.get()));
    }
}

TEST_F(DialogPlacementTest, NearTheScreensEdgeTheDialogStaysWithinTheScreen)
{
    const QRect area = tela();
    // Owners partly beyond each corner of the screen.
    const QPoint cantos[] = {area.topLeft() + QPoint(-150, -100), area.bottomRight() - QPoint(150, 100)};
    for (const QPoint& canto : cantos) {
        SCOPED_TRACE(canto.x());
        auto dono = janela(QRect(canto, QSize(300, 200)));
        dono->move(canto); // where the window system lets it go
        QDialog d(dono.get());
        d.resize(260, 180);
        d.show();
        EXPECT_TRUE(area.contains(d.frameGeometry())) << d.frameGeometry().x() << "," << d.frameGeometry().y();
        // Computed for the owner wherever it is: the frame within the area all the same.
        const QRect alvo(DialogPlacement::CentredFramePosition(&d, dono.get()), d.frameGeometry().size());
        EXPECT_TRUE(area.contains(alvo));
    }
}

TEST_F(DialogPlacementTest, WindowsThatAreNotDialogsKeepTheirPlace)
{
    auto dono = janela(QRect(100, 100, 400, 300));
    QWidget outra(dono.get(), Qt::Window);
    outra.resize(120, 80);
    outra.move(20, 20);
    outra.show();
    EXPECT_EQ(outra.pos(), QPoint(20, 20));
}

} // namespace
