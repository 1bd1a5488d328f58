/*
 * Loads the DejaVu fonts from their files, answers their family names and makes sure that the Qt
 * application exists. Each family is loaded when its name is first asked for and then kept in a
 * static. Qt's font database needs the application object, so Ensure must come before the first
 * request for a name, as in ToQFont.
 */
#include "platform/gui/QtRuntime.h"

#include "platform/base/LogFile.h"
#include "platform/gui/GuiQt.h"

#include <QApplication>
#include <QFontDatabase>

namespace
{
const char* const cgFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
};

// Loads the bundled font file; its id, or -1 (logged) when it is missing.
int AddFont(const char* pxFile)
{
    const QString alFile = QString::fromUtf8(pxFile);
    const int alId = QFontDatabase::addApplicationFont(alFile);
    if (alId < 0)
        LogFile::Instance().Write((QStringLiteral("Font file missing: ") + alFile).toStdString(), "GUI");
    return alId;
}

QString LoadFonts()
{
    // Stays the answer when no file loads, so that Qt can still match an installed font of this
    // name.
    QString alFamily = QStringLiteral("DejaVu Sans");
    for (const char* plFile : cgFontFiles)
    {
        const int alId = AddFont(plFile);
        // A missing file does not stop the others; the last one that loads gives the name.
        if (alId < 0)
            continue;
        QStringList alFamilies = QFontDatabase::applicationFontFamilies(alId);
        if (!alFamilies.isEmpty())
            alFamily = alFamilies.front();
    }
    return alFamily;
}

QString LoadFixedFont()
{
    const char* const plFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    const int alId = AddFont(plFile);
    if (alId < 0)
        return QStringLiteral("DejaVu Sans Mono");
    QStringList alFamilies = QFontDatabase::applicationFontFamilies(alId);
    return alFamilies.isEmpty() ? QStringLiteral("DejaVu Sans Mono") : alFamilies.front();
}
} // namespace

namespace QtRuntime
{
void Ensure()
{
    guiqt::EnsureQtApplication();
}

const QString& FontFamily()
{
    // Loaded once, even with several threads calling; a failed load is not tried again.
    static const QString agFamily = LoadFonts();
    return agFamily;
}

const QString& FixedFontFamily()
{
    static const QString agFamily = LoadFixedFont();
    return agFamily;
}
} // namespace QtRuntime
