#pragma once
// A form's command that saves stored bytes to the file its save dialog picks, driven over the
// names such a save must handle: an older file is replaced by the bytes, owner-only even under
// the umask 000; a link to a file elsewhere and a link that leads nowhere are refused with a
// message under the caption "Erro", stay links, and nothing is written where they lead.
#include "ArquivosHostis.h"
#include "MessageRecorder.h"

#include <QFileDialog>
#include <QFileInfo>

#include <functional>
#include <utility>

// The files are made in pasta; recusa is the message for a refused name, %1 standing for it.
inline void ConfereSalvarNoDisco(const QString& pasta, const QByteArray& bytes, const QString& recusa,
                                 const std::function<void()>& salva)
{
    const QString alheio = pasta + QStringLiteral("/alheio.jpg");
    EscreveArquivo(alheio, "do usuário");
    const QString antigo = pasta + QStringLiteral("/antigo.jpg");
    EscreveArquivo(antigo, "antigo");
    const QString link = pasta + QStringLiteral("/link.jpg");
    ASSERT_TRUE(CriaLink(alheio, link));
    const QString nenhum = pasta + QStringLiteral("/nenhum.jpg");
    const QString quebrado = pasta + QStringLiteral("/quebrado.jpg");
    ASSERT_TRUE(CriaLink(nenhum, quebrado));
    const std::pair<QString, QString> casos[] = {
        {antigo, {}},
        {link, recusa.arg(link)},
        {quebrado, recusa.arg(quebrado)},
    };
    for (const auto& [arquivo, mensagem] : casos) {
        SCOPED_TRACE(arquivo.toStdString());
        MessageRecorder m;
        m.answer([arquivo](const MessageRecord& r) {
            if (auto* d = qobject_cast<QFileDialog*>(r.dialog))
                d->selectFile(arquivo);
            return int(mrOk);
        });
        {
            UmaskZero umask;
            salva();
        }
        if (mensagem.isEmpty()) {
            EXPECT_EQ(m.count(), 1) << "no message, only the file dialog";
            EXPECT_EQ(LeArquivo(arquivo), bytes);
            EXPECT_EQ(ModoDe(arquivo), 0600) << "health data is its owner's only";
        } else {
            ASSERT_EQ(m.count(), 2); // the dialog, the message
            EXPECT_EQ(m.last().text, mensagem);
            EXPECT_EQ(m.last().caption, QStringLiteral("Erro"));
            EXPECT_TRUE(EhLink(arquivo));
        }
    }
    EXPECT_EQ(LeArquivo(alheio), QByteArray("do usuário"));
    EXPECT_FALSE(QFileInfo::exists(nenhum));
}
