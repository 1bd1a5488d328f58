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

QString LoadFonts()
{
    QString alFamily = QStringLiteral("DejaVu Sans");
    for (const char* plFile : cgFontFiles)
    {
        int alId = QFontDatabase::addApplicationFont(QString::fromUtf8(plFile));
        if (alId < 0)
        {
            LogFile::Instance().Write(std::string("Font file missing: ") + plFile, "GUI");
            continue;
        }
        QStringList alFamilies = QFontDatabase::applicationFontFamilies(alId);
        if (!alFamilies.isEmpty())
            alFamily = alFamilies.front();
    }
    return alFamily;
}

QString LoadFixedFont()
{
    const char* const plFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    int alId = QFontDatabase::addApplicationFont(QString::fromUtf8(plFile));
    if (alId < 0)
    {
        LogFile::Instance().Write(std::string("Font file missing: ") + plFile, "GUI");
        return QStringLiteral("DejaVu Sans Mono");
    }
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
    static const QString agFamily = LoadFonts();
    return agFamily;
}

const QString& FixedFontFamily()
{
    static const QString agFamily = LoadFixedFont();
    return agFamily;
}
} // namespace QtRuntime
