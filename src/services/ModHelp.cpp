/*
 * Finds a help document by name under the program folder and hands it to the help viewer or the
 * desktop's opener, with an error box both when nothing is found and when the opening fails.
 */
#include "services/ModHelp.h"

#include "platform/ExternalProgram.h"
#include "services/ModSistema.h"
#include "services/ProgramSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace fin {

QString ProgramFolder()
{
    const QString folder = ProgramSettings::value(QStringLiteral("Pastas/Programa")).toString().trimmed();
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

QString FindHelpDocument(const QString& name)
{
    // A blank name would otherwise search for files called just ".DOC" and the like.
    if (name.trimmed().isEmpty())
        return {};
    const QString base = QDir(ProgramFolder()).filePath(QStringLiteral("HELP/") + name.trimmed());
    // The order decides between several documents: with both X.txt and X.PDF present, X.txt wins,
    // because both spellings of one extension are tried before the next extension. A mixed
    // spelling such as ".Doc" is not tried.
    for (const char* ext : {".DOC", ".TXT", ".PDF", ".CHM"}) {
        const QString upper = QString::fromLatin1(ext);
        for (const QString& e : {upper, upper.toLower()}) {
            const QFileInfo f(base + e);
            if (f.isFile())
                return f.absoluteFilePath();
        }
    }
    return {};
}

void ShowHelp(const QString& name)
{
    const QString context = QStringLiteral("Erro na Instalação do Aplicativo\n");
    const QString path = FindHelpDocument(name);
    if (path.isEmpty()) {
        ShowError({53, QStringLiteral("Documento de ajuda não encontrado: ") + name.trimmed(),
                   QStringLiteral("ShowHelp")}, context);
        return;
    }
    bool opened = false;
    // The found path carries the spelling that matched, ".CHM" or ".chm", hence the comparison
    // without case.
    if (path.endsWith(QLatin1String(".chm"), Qt::CaseInsensitive)) {
        const QString viewer =
            ProgramSettings::value(QStringLiteral("Programas/Ajuda"), QStringLiteral("xchm")).toString().trimmed();
        opened = ExternalProgram::start(viewer, {path});
    } else {
        opened = ExternalProgram::openDocument(path);
    }
    if (!opened)
        ShowError({-1, QStringLiteral("Não foi possível abrir o documento de ajuda: ") + path,
                   QStringLiteral("ShowHelp")}, context);
}

} // namespace fin
