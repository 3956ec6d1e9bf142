#pragma once
// The backup archives of the database folder: a standard zip file with one member per plain
// file of the folder (the database itself as a consistent copy of the live file), marked as a
// backup of this system by its comment; and the restore of such an archive over the folder.
#include "Exceptions.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace backup {

// The archive comment that marks a backup of this system.
inline const QByteArray kComentario = QByteArrayLiteral("BackupINuskKelvano");

// A byte count as the progress panel shows it: "512 B", "1, 50 KB" style (whole part, a comma,
// the hundredths right-aligned in two places), in KB, MB or GB.
QString FormataTamanho(quint64 n);
// done x 100 / total in whole per cent; 100 when there is nothing to do.
int Porcentagem(quint64 feito, quint64 total);

// The proposed archive name: "iNUSKKelvano" and the date as dd_mm_yy.
QString NomePadrao(const QDate& data);
// A typed archive name is a plain name in the chosen folder: not empty, no folder separator,
// no leading dot, no control character.
bool NomeDeArquivoValido(const QString& nome);
// Members with these suffixes are already compressed and are stored as they are.
bool GuardadoSemCompressao(const QString& membro);
// Whether an archive member may be written into the database folder: a plain name (no folder,
// no absolute path, no ".." or leading dot, no backslash, no control or format character such
// as a direction override) that is not a lock or journal file.
bool NomeDeMembroValido(const QString& nome);
// A member's name as a message shows it: control and format characters, and bytes that are no
// text, written out as escapes ("\x00", "\u202E"), so the name can neither hide nor reorder.
QString NomeVisivel(const QByteArray& nomeCru);

// A restore refuses a member that expands more than this many times over its compressed size:
// deflate, the method of these archives, cannot pass 1032, and storing does not expand at all.
inline constexpr quint64 kExpansaoMaxima = 1100;
// What a restore leaves free on the disk of the database folder, beyond the members' sizes.
inline constexpr quint64 kReservaDeEspaco = quint64(1) << 20;
// The bytes free for the user on the disk that holds pasta. Test hook: AjustarEspacoLivre.
quint64 EspacoLivre(const QString& pasta);
void AjustarEspacoLivre(std::function<quint64(const QString& pasta)> medida);

// What a backup or a restore tells as it goes; every member may be left empty.
struct Progresso
{
    std::function<void(int arquivos)> TotalDeArquivos;
    std::function<void(quint64 bytes)> TotalDeBytes;
    std::function<void(const QString& nome, quint64 tamanho)> NovoArquivo;
    std::function<void(quint64 bytes)> Parte;
    // Asked between steps; true stops the operation, which then leaves everything as it was.
    std::function<bool()> Cancelado;
};

// The failures the form tells apart; Detalhe carries the reason in the system's words.
class EBackup : public Exception
{
public:
    enum class Tipo {
        Cancelado,       // the user cancelled
        SemBase,         // the database folder holds no database
        Invalido,        // not an archive, or not a backup of this system (comment)
        NaoComum,        // no regular file (a pipe, a device, a folder) (Detalhe: its name)
        MembroInvalido,  // a member that may not be written into the folder (Detalhe: its name)
        TamanhoInvalido, // a member that expands beyond its declared size or beyond reason (Detalhe: its name)
        SemEspaco,       // the members need more than the disk has free (Necessario, Disponivel)
        SemBaseNoArquivo,// the archive holds no database
        BaseDanificada,  // the archive's database is damaged or not of this program
        Falhou,          // reading, writing or moving files failed
    };
    EBackup(Tipo tipo, QString detalhe = {}) : Exception(detalhe), m_tipo(tipo), m_detalhe(std::move(detalhe)) {}
    static EBackup SemEspaco(quint64 necessario, quint64 disponivel)
    {
        EBackup e(Tipo::SemEspaco, QStringLiteral("%1 > %2").arg(necessario).arg(disponivel));
        e.Necessario = necessario;
        e.Disponivel = disponivel;
        return e;
    }
    QString ClassName() const override { return QStringLiteral("EBackup"); }
    Tipo tipo() const { return m_tipo; }
    const QString& Detalhe() const { return m_detalhe; }

    quint64 Necessario = 0; // SemEspaco: bytes the restore needs, its reserve included
    quint64 Disponivel = 0; // SemEspaco: bytes free

private:
    Tipo m_tipo;
    QString m_detalhe;
};

// The files of the database folder an archive takes: every plain, visible file but the lock
// files and the journals of the database, and but the files whose names a restore refuses
// (ArquivosDeixados). The names keep their case.
QStringList ArquivosDaPasta(const QString& pastaDaBase);
// The plain, visible files of the folder left out of a backup because a restore would refuse
// their names, as NomeVisivel shows them.
QStringList ArquivosDeixados(const QString& pastaDaBase);

// Writes a fresh archive `arquivo` of the folder: the database copied through the database's
// backup API (consistent while other workstations write), the other files as they are, the
// comment set; an existing archive of that name is replaced only by a complete new one. Files
// are readable by their owner only. Raises EBackup; nothing is left behind then.
void CriaBackup(const QString& pastaDaBase, const QString& arquivo, const Progresso& progresso = {});

// Checks an archive for a restore without writing anything: the comment, every member's name
// (the bytes the archive stores) and kind, each member's expansion, that it holds the database,
// and that the disk of the folder has room for the members' declared sizes. Returns the
// members' names. Raises EBackup.
QStringList VerificaBackup(const QString& arquivo, const QString& pastaDaBase);

// Restores an archive over the folder: checked as VerificaBackup does, extracted aside (a member
// that grows past its declared size is stopped there), the
// database checked (integrity and layout) before it takes the place of the current one, which
// is kept aside until every file is in place; journals of the old database are moved away with
// it. Raises EBackup; the folder is then as it was.
void RestauraBackup(const QString& arquivo, const QString& pastaDaBase, const Progresso& progresso = {});

} // namespace backup
