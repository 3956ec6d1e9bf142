// The postural form as the evaluator uses it, headless: photos imported, captured, replaced,
// selected and deleted; the defect check boxes on the posture row; guide lines, symmetrograph
// and zoom over the photo; the camera connected and disconnected (a fake one fed from pictures).
#include "ArquivosHostis.h"
#include "CameraFalsa.h"
#include "DBCheckBox.h"
#include "DBText.h"
#include "DataModuleKelvanu.h"
#include "FotosPosturais.h"
#include "FrmIntegrado.h"
#include "MessageRecorder.h"
#include "ModuloDeDados.h"
#include "Shape.h"
#include "SqlDireto.h"
#include "TMarcadores.h"
#include "TMedidaImagem.h"
#include "Table.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A photo whose number g shows as black and white bars, found again after JPEG and stretching.
QImage FotoNumero(int g, const QSize& tamanho = {320, 240})
{
    // Paints the photo white and splits its width into eight equal columns, where bit b of g
    // blackens column b over the full height. For example, g = 5 at 320 wide gives 40-pixel
    // columns, with x 0–39 and 80–119 black. Only the low eight bits are drawn, and whole-height
    // bars survive JPEG loss and stretching.
    QImage foto(tamanho, QImage::Format_RGB32);
    foto.fill(Qt::white);
    QPainter p(&foto);
    const int lado = tamanho.width() / 8;
    for (int bit = 0; bit < 8; ++bit)
        if (g & (1 << bit))
            p.fillRect(bit * lado, 0, lado, tamanho.height(), Qt::black);
    return foto;
}

// A null image, such as an empty slot, reads as -1. Otherwise it samples the middle of each eighth
// of the width at half height and counts gray below 128 as a set bit. At 320 x 240 it samples x =
// 20, 60, …, 300 at y = 120. Because the columns come from the image it is given, a stretched 640
// x 480 copy reads the same number.
int NumeroDaFoto(const QImage& foto)
{
    if (foto.isNull())
        return -1;
    const int lado = foto.width() / 8;
    int g = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (qGray(foto.pixel(bit * lado + lado / 2, foto.height() / 2)) < 128)
            g |= 1 << bit;
    return g;
}

// Each test starts with one person, one evaluation and its posture row. The tables are open and
// positioned on those rows, and a shown form is built over them. Dialogs and message boxes go
// through mensagens, which records them and answers as each test tells it.
class FrmIntegradoTest : public ModuloDeDados
{
protected:
    void SetUp() override
    {
        ModuloDeDados::SetUp();
        // View 1 gets a named defect 1, an empty-text defect 2 and no defect 3 at all, and view 3
        // gets one named defect. These are the cases the defect tests read back.
        SqlDireto(folder, QStringLiteral(
                              "INSERT INTO Avaliados (ID, Nome, DataNascimento, Sexo) VALUES (1, 'Ana', '1980-01-01', 'Feminino');"
                              "INSERT INTO Avaliacoes (NumeroExame, TipoExame, NumeroPaciente) VALUES (1, 'Avaliação Física', 1);"
                              "INSERT INTO PostKelvanu (NumeroExame, NomeG1, Defeito1G1, Defeito2G1, Defeito1G3, EstadoDefeito1G1) "
                              "VALUES (1, 'Anterior', 'Escoliose', '', 'Joelho valgo', 0);"));
        dm->AbreTabelas();
        // The form is built only after these rows are current, and an ASSERT ends SetUp before a
        // form exists if one is missing.
        ASSERT_TRUE(dm->pTableAvaliados->Locate(QStringLiteral("ID"), {1}));
        ASSERT_TRUE(dm->pTableExames->Locate(QStringLiteral("NumeroExame"), {1}));
        ASSERT_FALSE(dm->pTableVisual->IsEmpty());
        form = std::make_unique<TpFrmIntegrado>();
        form->AtualizaDefeitos();
        form->show();
    }
    void TearDown() override
    {
        // The form is destroyed before the base TearDown, while the tables it was built over still
        // exist.
        form.reset();
        ModuloDeDados::TearDown();
    }

    // A picture file in the test's folder.
    QString arquivo(const QString& nome, const QImage& foto, const char* formato)
    {
        const QString caminho = dir.file(nome);
        // A failed save is reported, but the path is still returned, so the import then meets a
        // missing file.
        EXPECT_TRUE(foto.save(caminho, formato));
        return caminho;
    }
    // Imports the file as the user picks it in the open dialog.
    void importa(const QString& caminho)
    {
        // The recorder hands over the open file dialog as it appears, and the callback picks the
        // path and answers OK. The pick itself is one recorded message, so a refused file leaves
        // two.
        mensagens.answer([caminho](const MessageRecord& r) {
            static_cast<QFileDialog*>(r.dialog)->selectFile(caminho);
            return int(mrOk);
        });
        form->pBotaoImportarClick();
    }
    void importaFoto(int g)
    {
        // Imported photos are stretched to the view's size, so a 640 x 480 file tests that
        // stretching.
        importa(arquivo(QStringLiteral("foto%1.jpg").arg(g), FotoNumero(g, {640, 480}), "JPEG"));
    }
    QList<int> numeros() const
    {
        // One number per held photo, in slot order, so the list's length is the number of photos
        // held.
        QList<int> n;
        for (const QImage& f : form->pImageList)
            n << NumeroDaFoto(f);
        return n;
    }
    void clica(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // k runs from 1 to 4, as the thumbnails are numbered. The press lands inside the thumbnail
        // and carries modifiers such as Ctrl for adding to the selection.
        QLabel* miniaturas[] = {form->pImage1, form->pImage2, form->pImage3, form->pImage4};
        QTest::mousePress(miniaturas[k - 1], Qt::LeftButton, m, QPoint(5, 5));
    }
    // Keys go to the edit that takes focus when a thumbnail is clicked, which is how the strip
    // receives Delete and Escape.
    void tecla(Qt::Key k) { QTest::keyClick(form->pEditCapturaTeclas, k); }
    TShape* moldura(int k) const
    {
        // The frames around the thumbnails show the selection, using the same 1-to-4 numbering as
        // clica.
        TShape* m[] = {form->pShape1, form->pShape2, form->pShape3, form->pShape4};
        return m[k - 1];
    }

    MessageRecorder mensagens;
    std::unique_ptr<TpFrmIntegrado> form;
};

// --- defects ---------------------------------------------------------------------------------

TEST_F(FrmIntegradoTest, DefectsWithoutANameAreDisabledAndOlive)
{
    // Olive is the label colour of a defect that has no name.
    const QColor oliva(0x80, 0x80, 0x00);
    const struct
    {
        int d, g;
        bool usada;
        const char* texto;
    } cases[] = {// defect 2 of view 1 is stored as empty text, defect 3 as null
                 {1, 1, true, "Escoliose"}, {2, 1, false, "não usada"}, {3, 1, false, "não usada"},
                 {1, 3, true, "Joelho valgo"}, {16, 4, false, "não usada"}};
    // For each defect and view, the box is enabled only when the defect has a name. The label then
    // shows the name in black, or "não usada" in olive. Defect 16 of view 4 has no name at all in
    // the row, so it counts as unused too.
    for (const auto& c : cases) {
        EXPECT_EQ(form->CheckBoxDefeito(c.d, c.g)->isEnabled(), c.usada) << c.d << "G" << c.g;
        EXPECT_EQ(form->LabelDefeito(c.d, c.g)->text(), QString::fromUtf8(c.texto));
        EXPECT_EQ(form->LabelDefeito(c.d, c.g)->palette().color(QPalette::WindowText), c.usada ? QColor(Qt::black) : oliva);
    }
}

TEST_F(FrmIntegradoTest, ATickedDefectIsWrittenToThePostureRow)
{
    // The flag is cleared first, so that only the click can set it.
    dm->AvaliacaoAlterada = false;
    TDBCheckBox* check = form->CheckBoxDefeito(1, 1);
    ASSERT_FALSE(check->isChecked());
    check->click();
    EXPECT_TRUE(dm->AvaliacaoAlterada);
    EXPECT_TRUE(dm->pTableVisual->FieldByName(QStringLiteral("EstadoDefeito1G1"))->AsBoolean());
    // A click on the label ticks its box too.
    QTest::mousePress(form->LabelDefeito(1, 3), Qt::LeftButton);
    EXPECT_TRUE(dm->pTableVisual->FieldByName(QStringLiteral("EstadoDefeito1G3"))->AsBoolean());
    // An unused defect's label does nothing.
    QTest::mousePress(form->LabelDefeito(2, 1), Qt::LeftButton);
    EXPECT_FALSE(dm->pTableVisual->FieldByName(QStringLiteral("EstadoDefeito2G1"))->AsBoolean());
    // The form never posts the row itself; the main window's save does.
    dm->pTableVisual->Post();
    EXPECT_EQ(RegistrosDiretos(folder, QStringLiteral("SELECT EstadoDefeito1G1, EstadoDefeito1G3 FROM PostKelvanu")).value(0),
              (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
    EXPECT_EQ(DefeitosMarcados(dm->pTableVisual), (QStringList{QStringLiteral("Escoliose"), QStringLiteral("Joelho valgo")}));
}

// --- photos ----------------------------------------------------------------------------------

TEST_F(FrmIntegradoTest, ImportedPhotosFillTheSlotsInOrder)
{
    // The flag is cleared so that the imports alone can set it.
    dm->AvaliacaoAlterada = false;
    for (int g = 1; g <= 3; ++g)
        importaFoto(g);
    // Three imports take slots 1 to 3 in turn. FotoAtual then points at the next free slot, 4, and
    // after a fourth photo it points at 5, one past the last slot.
    EXPECT_EQ(numeros(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(form->pImageList[0].size(), form->pPanelMostraImagem->size()) << "stretched to the photo size";
    EXPECT_FALSE(form->pImage3->pixmap().isNull());
    EXPECT_TRUE(form->pImage4->pixmap().isNull());
    EXPECT_TRUE(form->FotosAlteradas);
    EXPECT_TRUE(dm->AvaliacaoAlterada);
    EXPECT_EQ(form->FotoAtual(), 4);
    importaFoto(4);
    EXPECT_EQ(form->FotoAtual(), 5);

    // Four held, none selected: the limit, and nothing changes.
    mensagens.clear();
    // With four photos held and none selected, only the limit message is recorded. The open dialog
    // never appears, so the check comes before the pick.
    form->pBotaoImportarClick();
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("O número máximo de fotos foi atingido."));
    EXPECT_EQ(mensagens.last().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(numeros(), (QList<int>{1, 2, 3, 4}));

    // Photo 2 selected: the import replaces it and shows it.
    clica(2);
    importaFoto(9);
    EXPECT_EQ(numeros(), (QList<int>{1, 9, 3, 4}));
    EXPECT_EQ(form->FotoAtual(), 2);
    // The thumbnail is scaled back to 320 x 240 before its bars are read.
    EXPECT_EQ(NumeroDaFoto(form->pImage2->pixmap().toImage().scaled(320, 240)), 9);
    EXPECT_TRUE(form->MedidaImagem()->TemImagem());
}

TEST_F(FrmIntegradoTest, ImportReadsTheExtensionInAnyCase)
{
    // Upper-case and mixed-case extensions are accepted, and so is ".jpeg". A BMP file is read as
    // BMP.
    importa(arquivo(QStringLiteral("MAIUSCULA.JPG"), FotoNumero(5), "JPEG"));
    importa(arquivo(QStringLiteral("figura.Bmp"), FotoNumero(6), "BMP"));
    importa(arquivo(QStringLiteral("outra.jpeg"), FotoNumero(7), "JPEG"));
    EXPECT_EQ(numeros(), (QList<int>{5, 6, 7}));
}

TEST_F(FrmIntegradoTest, AFileThatIsNotAPhotoChangesNothing)
{
    // One good photo is held and both flags are cleared, so each refused file can show that it
    // changes neither.
    importaFoto(1);
    form->FotosAlteradas = false;
    dm->AvaliacaoAlterada = false;

    // Plain text in a file with a ".jpg" name.
    QFile texto(dir.file(QStringLiteral("texto.jpg")));
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    texto.write("not a picture");
    texto.close();
    // A JPEG cut short.
    QByteArray jpeg;
    {
        // A whole JPEG is made in memory, and only its first half goes to disk.
        QBuffer b(&jpeg);
        b.open(QIODevice::WriteOnly);
        FotoNumero(3).save(&b, "JPEG");
    }
    QFile cortado(dir.file(QStringLiteral("cortado.jpg")));
    ASSERT_TRUE(cortado.open(QIODevice::WriteOnly));
    cortado.write(jpeg.left(jpeg.size() / 2));
    cortado.close();
    // A JPEG whose header says 20000 x 20000.
    QByteArray enorme = jpeg;
    // 0xFF 0xC0 is the JPEG start-of-frame marker. In the standard's layout, height and width are
    // two-byte fields at 5 and 7 bytes past it, so both are rewritten here while the data stays
    // small.
    const int sof = int(enorme.indexOf(QByteArray("\xFF\xC0", 2)));
    ASSERT_GT(sof, 0);
    for (int i : {5, 7}) {
        enorme[sof + i] = char(0x4E);
        enorme[sof + i + 1] = char(0x20);
    }
    QFile grande(dir.file(QStringLiteral("enorme.jpg")));
    ASSERT_TRUE(grande.open(QIODevice::WriteOnly));
    grande.write(enorme);
    grande.close();
    // A file larger than any photo, read no further than its size.
    QFile imenso(dir.file(QStringLiteral("imenso.bmp")));
    ASSERT_TRUE(imenso.open(QIODevice::WriteOnly));
    // This file is one byte over the largest photo size allowed. It is refused by its size alone,
    // before any decoding.
    ASSERT_TRUE(imenso.resize(kMaiorArquivoDeFoto + 1));
    imenso.close();
    // A bitmap cut short: Qt reads it with its missing rows blank.
    const QString bmpCortado = dir.file(QStringLiteral("cortado.bmp"));
    ASSERT_TRUE(FotoNumero(4).save(bmpCortado, "BMP"));
    // The BMP is cut to two thirds of its size. Qt would still open it, yet the import refuses it.
    ASSERT_TRUE(QFile::resize(bmpCortado, QFileInfo(bmpCortado).size() * 2 / 3));
    // A pipe and a device, which would never end a read.
    CanalDeTeste canal(dir.file(QStringLiteral("canal.jpg")));
    const QString zero = dir.file(QStringLiteral("zero.bmp"));
    ASSERT_TRUE(CriaLink(QStringLiteral("/dev/zero"), zero));
    const QString naoComum = QStringLiteral("\"%1\" não é um arquivo comum: é uma pasta, um canal ou um dispositivo.");

    // Each path is paired with the message it must raise. A valid PNG, a file with no extension
    // and JPEG bytes under a ".bmp" name are all refused, so the extension and the content must
    // agree. sumiu.jpg is never created, and the 20000 x 20000 header is refused as too large even
    // though the file is small.
    const struct
    {
        QString caminho;
        QString mensagem;
    } cases[] = {
        {arquivo(QStringLiteral("figura.png"), FotoNumero(2), "PNG"), "Formato de imagem não suportado!"},
        {arquivo(QStringLiteral("semextensao"), FotoNumero(2), "JPEG"), "Formato de imagem não suportado!"},
        {arquivo(QStringLiteral("jpeg.bmp"), FotoNumero(2), "JPEG"), "Formato de imagem não suportado!"},
        {texto.fileName(), "Formato de imagem não suportado!"},
        {cortado.fileName(), "Formato de imagem não suportado!"},
        {dir.file(QStringLiteral("sumiu.jpg")), "Formato de imagem não suportado!"},
        {grande.fileName(), "O arquivo escolhido é grande demais para ser uma foto."},
        {imenso.fileName(), "O arquivo escolhido é grande demais para ser uma foto."},
        {bmpCortado, "Formato de imagem não suportado!"},
        {canal.Caminho(), naoComum.arg(canal.Caminho())},
        {zero, naoComum.arg(zero)},
    };
    for (const auto& c : cases) {
        mensagens.clear();
        importa(c.caminho);
        // Two records are expected: the pick and the warning. A different count stops the loop, so
        // later cases do not run on a wrong state.
        ASSERT_EQ(mensagens.count(), 2) << c.caminho.toStdString(); // the dialog, the message
        EXPECT_EQ(mensagens.last().text, c.mensagem) << c.caminho.toStdString();
        EXPECT_EQ(mensagens.last().caption, QStringLiteral("Atenção"));
        EXPECT_EQ(numeros(), QList<int>{1});
        EXPECT_FALSE(form->FotosAlteradas);
        EXPECT_FALSE(dm->AvaliacaoAlterada);
    }
    // The pipe is never opened, so the check of the file's kind comes before any read.
    EXPECT_FALSE(canal.Aberto()) << "a pipe is never opened";
    // The next pick starts empty, in the folder of the last one.
    mensagens.answer([this](const MessageRecord& r) {
        auto* d = static_cast<QFileDialog*>(r.dialog);
        EXPECT_EQ(QDir(d->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
        EXPECT_TRUE(d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text().isEmpty());
        return int(mrCancel);
    });
    form->pBotaoImportarClick();
    // A cancelled dialog changes nothing either.
    mensagens.answer(mrCancel);
    form->pBotaoImportarClick();
    EXPECT_EQ(numeros(), QList<int>{1});
}

TEST_F(FrmIntegradoTest, SelectionByClickAndCtrlClick)
{
    for (int g = 1; g <= 3; ++g)
        importaFoto(g);
    // A plain click selects just that photo, makes it current and shows its frame. The current
    // photo's frame has the 0x800000 brush.
    clica(1);
    EXPECT_EQ(form->Selecao(), QStringList{QStringLiteral("1")});
    EXPECT_EQ(form->FotoAtual(), 1);
    EXPECT_TRUE(moldura(1)->isVisible());
    EXPECT_EQ(moldura(1)->CorDoPincel(), QColor(0x80, 0, 0));
    EXPECT_EQ(NumeroDaFoto(form->pImageList[form->FotoAtual() - 1]), 1);

    // Ctrl+click adds photo 3 and makes it current. Only the current frame keeps the dark red
    // brush, and the defect tabs follow the current thumbnail, with thumbnail k on tab k − 1.
    clica(3, Qt::ControlModifier);
    EXPECT_EQ(form->Selecao(), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_EQ(form->FotoAtual(), 3);
    EXPECT_TRUE(moldura(1)->isVisible());
    EXPECT_TRUE(moldura(3)->isVisible());
    EXPECT_EQ(moldura(3)->CorDoPincel(), QColor(0x80, 0, 0));
    EXPECT_NE(moldura(1)->CorDoPincel(), QColor(0x80, 0, 0));
    EXPECT_EQ(form->pPageControlDefeitos->currentIndex(), 2) << "thumbnail 3 belongs to view 3";

    // Ctrl+click on the current one: the one listed before it becomes current.
    clica(3, Qt::ControlModifier);
    EXPECT_EQ(form->Selecao(), QStringList{QStringLiteral("1")});
    EXPECT_EQ(form->FotoAtual(), 1);
    EXPECT_FALSE(moldura(3)->isVisible());
    EXPECT_EQ(moldura(1)->CorDoPincel(), QColor(0x80, 0, 0));

    // A click on an empty thumbnail ends the selection.
    clica(4);
    EXPECT_TRUE(form->Selecao().isEmpty());
    EXPECT_EQ(form->FotoAtual(), 4);
    EXPECT_FALSE(moldura(1)->isVisible());
    EXPECT_FALSE(form->MedidaImagem()->TemImagem());
    EXPECT_EQ(form->pPageControlDefeitos->currentIndex(), 3);
}

TEST_F(FrmIntegradoTest, DeleteRemovesTheSelectedAndRenumbers)
{
    // All four slots are filled, photos 1 and 3 are selected and then deleted. The rest close up,
    // so photo 2 moves to slot 1 and photo 4 to slot 2.
    for (int g = 1; g <= 4; ++g)
        importaFoto(g);
    form->FotosAlteradas = false;
    dm->AvaliacaoAlterada = false;
    clica(1);
    clica(3, Qt::ControlModifier);
    tecla(Qt::Key_Delete);
    EXPECT_EQ(numeros(), (QList<int>{2, 4}));
    EXPECT_FALSE(form->pImage2->pixmap().isNull());
    EXPECT_TRUE(form->pImage3->pixmap().isNull());
    EXPECT_TRUE(form->pImage4->pixmap().isNull());
    EXPECT_EQ(NumeroDaFoto(form->pImage1->pixmap().toImage().scaled(320, 240)), 2);
    // The flags were cleared after the imports, so only the delete can have set them.
    EXPECT_TRUE(form->FotosAlteradas);
    EXPECT_TRUE(dm->AvaliacaoAlterada);
    // In picture mode photo 1 becomes current, selected and shown.
    EXPECT_EQ(form->FotoAtual(), 1);
    EXPECT_EQ(form->Selecao(), QStringList{QStringLiteral("1")});
    EXPECT_TRUE(moldura(1)->isVisible());
    EXPECT_FALSE(moldura(3)->isVisible());
    EXPECT_TRUE(form->MedidaImagem()->TemImagem());
    // The Delete key leaves no text behind in the edit that receives the strip's keys.
    EXPECT_TRUE(form->pEditCapturaTeclas->text().isEmpty());

    // Escape ends the selection; the next import goes to the next free slot.
    tecla(Qt::Key_Escape);
    EXPECT_TRUE(form->Selecao().isEmpty());
    EXPECT_EQ(form->FotoAtual(), 3);
    EXPECT_TRUE(form->isVisible());
    importaFoto(7);
    EXPECT_EQ(numeros(), (QList<int>{2, 4, 7}));
}

TEST_F(FrmIntegradoTest, KeysInTheStripWithNothingSelectedDoNothing)
{
    importaFoto(1);
    form->FotosAlteradas = false;
    // With nothing selected, Escape, Delete and a letter each leave the photos, the form and the
    // edit as they were, so no key in the strip changes anything.
    for (Qt::Key k : {Qt::Key_Escape, Qt::Key_Delete, Qt::Key_A}) {
        tecla(k);
        EXPECT_TRUE(form->isVisible()) << "Esc in the strip does not close the form";
        EXPECT_EQ(numeros(), QList<int>{1});
        EXPECT_TRUE(form->pEditCapturaTeclas->text().isEmpty());
    }
    EXPECT_FALSE(form->FotosAlteradas);
}

TEST_F(FrmIntegradoTest, TabLeavesTheStripAfterAClick)
{
    importaFoto(1);
    // The window must be active before keyboard focus can be checked.
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Tab and Shift+Tab both move focus out of the strip after a click, and the selection stays as
    // it was.
    for (Qt::Key k : {Qt::Key_Tab, Qt::Key_Backtab}) {
        clica(1);
        ASSERT_TRUE(form->pEditCapturaTeclas->hasFocus());
        tecla(k);
        EXPECT_FALSE(form->pEditCapturaTeclas->hasFocus()) << "key " << k;
        EXPECT_EQ(form->Selecao(), QStringList{QStringLiteral("1")});
    }
}

// --- the camera --------------------------------------------------------------------------------

TEST_F(FrmIntegradoTest, WithoutACameraTheFormStaysWithImportedPhotos)
{
    // The fake camera refuses access. The form reports it once, and the message mentions video. It
    // then stays in picture mode, with import on, capture off and the photo panel shown.
    CameraFalsa camera(TFonteDeCaptura::SemPermissao);
    TpFrmIntegrado semCamera;
    semCamera.show();
    semCamera.pBotaoVideo->click();
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_TRUE(mensagens.last().text.contains(QStringLiteral("video")));
    EXPECT_FALSE(semCamera.pBotaoVideo->isChecked());
    EXPECT_FALSE(semCamera.ModoVideo());
    EXPECT_TRUE(semCamera.pBotaoImportar->isEnabled());
    EXPECT_FALSE(semCamera.pBotaoCapturar->isEnabled());
    EXPECT_TRUE(semCamera.pPanelMostraImagem->isVisible());
    EXPECT_FALSE(semCamera.pPanelCap->isVisible());
}

TEST_F(FrmIntegradoTest, CapturesFillTheSlotsAndTheLimitHolds)
{
    // In video mode, capture, freeze and adjust are enabled, and both the import button and the
    // import action are disabled.
    CameraFalsa camera;
    TpFrmIntegrado f;
    f.show();
    f.pBotaoVideo->click();
    ASSERT_TRUE(f.ModoVideo());
    EXPECT_TRUE(f.pBotaoCapturar->isEnabled());
    EXPECT_TRUE(f.pBotaoCongelar->isEnabled());
    EXPECT_TRUE(f.pBotaoAjustarVideo->isEnabled());
    EXPECT_FALSE(f.pBotaoImportar->isEnabled());
    EXPECT_FALSE(f.ImportaImagem1->isEnabled());
    for (int g = 1; g <= 3; ++g) {
        // Each frame is fed to the fake device and then captured, so the captures fill slots 1 to
        // 3 in order.
        camera.Dispositivo->Envia(FotoNumero(g));
        f.pBotaoCapturar->click();
    }
    QList<int> n;
    for (const QImage& i : f.pImageList)
        n << NumeroDaFoto(i);
    EXPECT_EQ(n, (QList<int>{1, 2, 3}));
    EXPECT_TRUE(f.FotosAlteradas);

    // Frozen: what is grabbed is the picture on screen.
    f.pBotaoCongelar->click();
    EXPECT_TRUE(f.pBotaoCongelar->isChecked());
    camera.Dispositivo->Envia(FotoNumero(8));
    f.pBotaoCapturar->click();
    EXPECT_EQ(NumeroDaFoto(f.pImageList.last()), 3);
    mensagens.clear();
    f.pBotaoCapturar->click();
    ASSERT_EQ(mensagens.count(), 1);
    EXPECT_EQ(mensagens.last().text, QStringLiteral("O número máximo de fotos foi atingido."));

    // Released: the preview runs again, the camera is let go and the photos are shown.
    f.pBotaoVideo->click();
    EXPECT_FALSE(f.ModoVideo());
    EXPECT_FALSE(f.pBotaoCongelar->isChecked());
    EXPECT_FALSE(camera.Estado.Ligada);
    EXPECT_TRUE(f.pBotaoImportar->isEnabled());
    EXPECT_TRUE(f.pPanelMostraImagem->isVisible());
}

TEST_F(FrmIntegradoTest, ANewCaptureSizeKeepsEveryPhotoAndStoredOnesUntouched)
{
    CameraFalsa camera;
    // The camera's format is 640 x 480, and the photos are made at 320 x 240, so entering video
    // has to resize them.
    camera.Estado.Formato = QSize(640, 480);
    TpFrmIntegrado f;
    // One photo as stored, one imported and not yet stored.
    QByteArray gravada;
    {
        QBuffer b(&gravada);
        b.open(QIODevice::WriteOnly);
        FotoNumero(5).save(&b, "JPEG", 90);
    }
    // The first slot is a photo decoded from stored bytes and paired with those bytes in
    // FotosGravadas. The second is new and has no pair.
    const QImage carregada = DecodificaJpeg(gravada);
    f.pImageList = {carregada, FotoNumero(6)};
    f.FotosGravadas = {qMakePair(carregada, gravada)};
    f.show();
    // The recorder answers the question the video button raises with Yes.
    mensagens.answer(mrYes);
    f.pBotaoVideo->click();
    ASSERT_TRUE(f.ModoVideo());
    // The capture panel, the photo panel and the paint box all take the camera's size. Both photos
    // are stretched to that size and can still be read.
    EXPECT_EQ(f.pPanelCap->size(), QSize(640, 480));
    EXPECT_EQ(f.pPanelMostraImagem->size(), QSize(640, 480));
    EXPECT_EQ(f.pPaintBox->size(), QSize(640, 480));
    ASSERT_EQ(f.pImageList.size(), 2);
    EXPECT_EQ(f.pImageList[0].size(), QSize(640, 480));
    EXPECT_EQ(NumeroDaFoto(f.pImageList[0]), 5);
    EXPECT_EQ(NumeroDaFoto(f.pImageList[1]), 6);
    // The stored one keeps its bytes for the next save.
    ASSERT_EQ(f.FotosGravadas.size(), 1);
    EXPECT_TRUE(f.FotosGravadas[0].first == f.pImageList[0]);
    EXPECT_EQ(f.FotosGravadas[0].second, gravada);
    // The grid laid out again over the new size, its panels with it.
    const TColecaoMarcadores* m = f.Marcadores();
    ASSERT_GT(m->Quantidade(), 2);
    EXPECT_EQ(m->Marcador(2)->X(), 9);
    EXPECT_EQ(m->Marcador(3)->X(), 112);
    EXPECT_EQ(m->Marcador(2)->Comprimento(), 480);
    EXPECT_EQ(f.PaineisDaGrade().value(1)->geometry().x(), f.pPanelCap->x() + 112);
    EXPECT_EQ(f.PaineisDaGrade().value(1)->height(), 480);
    // The symmetrograph over the video is the panels.
    f.pBotaoSimetrografo->click();
    EXPECT_TRUE(f.PaineisDaGrade().value(0)->isVisible());
    f.pBotaoSimetrografo->click();
    EXPECT_FALSE(f.PaineisDaGrade().value(0)->isVisible());
}

TEST_F(FrmIntegradoTest, ClosingLetsTheCameraGo)
{
    CameraFalsa camera;
    TpFrmIntegrado f;
    f.show();
    f.pBotaoVideo->click();
    // The camera is on and frozen when Sair closes the form.
    f.pBotaoCongelar->click();
    ASSERT_TRUE(camera.Estado.Ligada);
    f.pBotaoSair->click();
    // Closing switches the camera off and releases both buttons. The form leaves video mode, and
    // its result is Cancel.
    EXPECT_FALSE(camera.Estado.Ligada);
    EXPECT_FALSE(f.pBotaoVideo->isChecked());
    EXPECT_FALSE(f.pBotaoCongelar->isChecked());
    EXPECT_FALSE(f.ModoVideo());
    EXPECT_EQ(f.result(), int(mrCancel));
}

// --- view tools --------------------------------------------------------------------------------

class FerramentasDaVista : public FrmIntegradoTest
{
protected:
    // Each of these tests starts with one photo imported, selected and shown, so the view tools
    // are enabled.
    void SetUp() override
    {
        FrmIntegradoTest::SetUp();
        importaFoto(1);
        clica(1);
        ASSERT_TRUE(form->MedidaImagem()->TemImagem());
        ASSERT_TRUE(form->pBotaoMarcadores->isEnabled());
    }
    // Marker 0 is the horizontal guide line and marker 1 the vertical one. The grid lines follow
    // them from index 2 on.
    TMarcador* marcador(int n) const { return form->Marcadores()->Marcador(n); }
    void pressiona(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::mousePress(form->pPaintBox, Qt::LeftButton, m, p); }
    void solta(QPoint p) { QTest::mouseRelease(form->pPaintBox, Qt::LeftButton, Qt::NoModifier, p); }
    void arrasta(QPoint p)
    {
        // The move is built by hand so that it arrives with the left button held, as a real drag
        // does.
        QMouseEvent e(QEvent::MouseMove, p, form->pPaintBox->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form->pPaintBox, &e);
    }
    // The paint box is captured as drawn, so its pixels can be checked.
    QImage tela() const { return form->pPaintBox->grab().toImage(); }
};

TEST_F(FerramentasDaVista, GuideLinesAreShownDraggedAndHidden)
{
    // The guide lines start through the middle of the 320 x 240 view, at y 120 and x 160.
    EXPECT_EQ(marcador(0)->Y(), 120);
    EXPECT_EQ(marcador(1)->X(), 160);
    EXPECT_EQ(marcador(0)->Espessura(), 2);
    EXPECT_EQ(marcador(0)->Cor(), QColor(0, 0, 0xFF)) << "0xFF0000 as the configuration stores it";
    EXPECT_EQ(marcador(1)->Cor(), QColor(0, 0x80, 0));
    // The button draws markers 0 and 1, and the blue line is seen on row 120.
    form->pBotaoMarcadores->click();
    EXPECT_EQ(form->Marcadores()->Desenhados(), (QList<int>{0, 1}));
    EXPECT_EQ(tela().pixelColor(10, 120), QColor(0, 0, 0xFF));

    // A press near the horizontal line moves it there at once; the drag carries it.
    pressiona(QPoint(40, 124));
    EXPECT_EQ(marcador(0)->Y(), 124);
    arrasta(QPoint(45, 60));
    EXPECT_EQ(marcador(0)->Y(), 60);
    // The drag goes far below the view, and the line stops at 239, the view's last row.
    arrasta(QPoint(45, 900));
    EXPECT_EQ(marcador(0)->Y(), 239) << "the line stays over the photo";
    // The release does not move the line, and a press 90 pixels from one line and 40 from the
    // other moves neither.
    solta(QPoint(45, 200));
    EXPECT_EQ(marcador(0)->Y(), 239);
    pressiona(QPoint(200, 30)); // far from both lines
    EXPECT_EQ(marcador(0)->Y(), 239);
    EXPECT_EQ(marcador(1)->X(), 160);
    solta(QPoint(200, 30));

    // A second click hides the guide lines, so nothing is drawn.
    form->pBotaoMarcadores->click();
    EXPECT_TRUE(form->Marcadores()->Desenhados().isEmpty());
}

TEST_F(FerramentasDaVista, ShiftOrCtrlClickChoosesAColour)
{
    // The Ctrl+press is one pixel from the horizontal line. It opens the colour dialog for that
    // line alone and leaves the line at 120, not 121.
    form->pBotaoMarcadores->click();
    // Ctrl+click on the horizontal guide line: that line alone, and it does not move.
    mensagens.answer([](const MessageRecord& r) {
        static_cast<QColorDialog*>(r.dialog)->setCurrentColor(QColor(Qt::darkCyan));
        return int(mrOk);
    });
    pressiona(QPoint(300, 121), Qt::ControlModifier);
    EXPECT_EQ(mensagens.last().dialogName, QStringLiteral("pColorDialog"));
    EXPECT_EQ(marcador(0)->Cor(), QColor(Qt::darkCyan));
    EXPECT_EQ(marcador(1)->Cor(), QColor(0, 0x80, 0));
    EXPECT_EQ(marcador(0)->Y(), 120);

    // The symmetrograph adds grid lines, eleven of them at 96 dots per inch. The stored colour
    // comes out with red and blue swapped.
    form->pBotaoSimetrografo->click();
    const int linhas = form->Marcadores()->Quantidade() - 2;
    ASSERT_EQ(linhas, 11) << "96 dots per inch headless";
    EXPECT_EQ(marcador(2)->X(), 7);
    EXPECT_EQ(marcador(8)->Y(), 8);
    EXPECT_EQ(marcador(2)->Cor(), QColor(0xFF, 0xFF, 0)) << "0x00FFFF as stored";

    // Shift+click on a grid line: the whole grid, panels included.
    mensagens.answer([](const MessageRecord& r) {
        static_cast<QColorDialog*>(r.dialog)->setCurrentColor(QColor(Qt::magenta));
        return int(mrOk);
    });
    pressiona(QPoint(68, 30), Qt::ShiftModifier);
    for (int i = 2; i < form->Marcadores()->Quantidade(); ++i)
        EXPECT_EQ(marcador(i)->Cor(), QColor(Qt::magenta)) << i;
    for (QFrame* p : form->PaineisDaGrade())
        EXPECT_EQ(p->palette().color(QPalette::Window), QColor(Qt::magenta));
    EXPECT_EQ(marcador(0)->Cor(), QColor(Qt::darkCyan));
    EXPECT_EQ(marcador(1)->Cor(), QColor(0, 0x80, 0));

    // Cancelled: nothing changes.
    mensagens.answer(mrCancel);
    pressiona(QPoint(161, 100), Qt::ShiftModifier);
    EXPECT_EQ(marcador(1)->Cor(), QColor(0, 0x80, 0));
    EXPECT_EQ(marcador(1)->X(), 160);

    // Turning the symmetrograph off leaves only the two guide lines drawn.
    form->pBotaoSimetrografo->click();
    EXPECT_EQ(form->Marcadores()->Desenhados().size(), 2);
}

TEST_F(FerramentasDaVista, FixedZoomAtACornerAndBack)
{
    form->pBotaoMarcadores->click();
    // With fixed zoom, a click at the corner shows the rectangle (0, 0)–(32, 24), a tenth of the
    // view each way. The zoom button releases after one use and zoom-out becomes available.
    form->Fixo1->trigger();
    form->pBotaoZoomMais->click();
    ASSERT_TRUE(form->pBotaoZoomMais->isChecked());
    pressiona(QPoint(5, 5));
    solta(QPoint(5, 5));
    EXPECT_EQ(form->MedidaImagem()->RetanguloZoom(), (TRetangulo{0, 0, 32, 24}));
    EXPECT_EQ(form->MedidaImagem()->PegarEstado(), TMedidaImagem::Ampliada);
    EXPECT_FALSE(form->pBotaoZoomMais->isChecked());
    EXPECT_TRUE(form->pBotaoZoomMenos->isEnabled());
    // The lines moved with the zoom (outside the part shown) and come back.
    EXPECT_EQ(marcador(0)->Y(), 1200);
    EXPECT_EQ(marcador(1)->X(), 1600);
    EXPECT_EQ(form->Marcadores()->Desenhados(), (QList<int>{0, 1}));
    form->pBotaoZoomMenos->click();
    EXPECT_EQ(form->MedidaImagem()->PegarEstado(), TMedidaImagem::Inteira);
    EXPECT_EQ(marcador(0)->Y(), 120);
    EXPECT_EQ(marcador(1)->X(), 160);
    EXPECT_FALSE(form->pBotaoZoomMenos->isEnabled());
    EXPECT_TRUE(form->pBotaoZoomMais->isEnabled());
}

TEST_F(FerramentasDaVista, DraggedZoomKeepsGuideLinesInPlace)
{
    form->pBotaoMarcadores->click();
    // Free rectangle from (100, 80) to (220, 170).
    form->Livre1->trigger();
    form->pBotaoZoomMais->click();
    pressiona(QPoint(100, 80));
    arrasta(QPoint(150, 120));
    arrasta(QPoint(220, 170));
    solta(QPoint(220, 170));
    EXPECT_EQ(form->MedidaImagem()->RetanguloZoom(), (TRetangulo{100, 80, 220, 170}));
    EXPECT_EQ(marcador(0)->Y(), 107); // ceil((120 - 80) * 240 / 90)
    EXPECT_EQ(marcador(1)->X(), 160); // ceil((160 - 100) * 320 / 120)
    // A second, proportional zoom inside, then back out: the lines stand where they stood.
    form->Proporcional1->trigger();
    form->pBotaoZoomMais->click();
    pressiona(QPoint(10, 10));
    arrasta(QPoint(30, 40));
    arrasta(QPoint(90, 40)); // d = 80: (330, 250) would leave the view: the end stays
    solta(QPoint(90, 40));
    EXPECT_EQ(form->MedidaImagem()->RetanguloZoom(), (TRetangulo{103, 83, 133, 106}));
    form->pBotaoZoomMenos->click();
    EXPECT_EQ(marcador(0)->Y(), 120);
    EXPECT_EQ(marcador(1)->X(), 160);
    // Showing another photo ends any zoom with the lines back in place.
    form->pBotaoZoomMais->click();
    pressiona(QPoint(50, 50));
    solta(QPoint(50, 50));
    ASSERT_EQ(form->MedidaImagem()->PegarEstado(), TMedidaImagem::Ampliada);
    clica(1);
    EXPECT_EQ(form->MedidaImagem()->PegarEstado(), TMedidaImagem::Inteira);
    EXPECT_EQ(marcador(0)->Y(), 120);
    EXPECT_EQ(marcador(1)->X(), 160);
    EXPECT_EQ(form->Marcadores()->Desenhados(), (QList<int>{0, 1}));
}

TEST_F(FerramentasDaVista, ClearingTheViewReleasesTheTools)
{
    form->pBotaoMarcadores->click();
    form->pBotaoSimetrografo->click();
    // Clearing the view removes the photo and releases and disables the marker, symmetrograph and
    // zoom buttons. Nothing is drawn, and the paint box shows black.
    form->pPanelImagensMouseDown();
    EXPECT_FALSE(form->MedidaImagem()->TemImagem());
    for (QToolButton* b : {form->pBotaoMarcadores, form->pBotaoSimetrografo, form->pBotaoZoomMais}) {
        EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    }
    EXPECT_TRUE(form->Marcadores()->Desenhados().isEmpty());
    EXPECT_EQ(tela().pixelColor(100, 100), QColor(Qt::black));
}

} // namespace
