#include "platform/gui/QtRuntime.h"

#include "platform/base/LogFile.h"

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
} // namespace

namespace QtRuntime
{
void Ensure()
{
    if (QCoreApplication::instance() == nullptr)
    {
        static int agArgc = 1;
        static char agName[] = "tintward";
        static char* agArgv[] = {agName, nullptr};
        // Left to the end of the process: destroying it among the static
        // objects at exit would outlive parts of Qt it needs.
        new QApplication(agArgc, agArgv);
    }
    FontFamily();
}

const QString& FontFamily()
{
    static const QString agFamily = LoadFonts();
    return agFamily;
}
} // namespace QtRuntime
