#include "platform/gui/Help.h"

#include "platform/base/LogFile.h"
#include "platform/gui/GuiQt.h"
#include "platform/util/HelpPages.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

struct HelpImpl
{
    String amPath;
    QString amFolder;
    QString amShownPage;
    QPointer<QTextBrowser> pmViewer;
};

namespace
{
const char* const cgContentsPage = "index.html";

// The page's file when it lies inside the folder, else empty.
QString PageFile(const QString& rxFolder, const QString& rxPage)
{
    if (rxFolder.isEmpty() || rxPage.isEmpty())
        return QString();
    QString alFolder = QFileInfo(rxFolder).canonicalFilePath();
    QString alFile = QFileInfo(QDir(rxFolder).filePath(rxPage)).canonicalFilePath();
    if (alFolder.isEmpty() || alFile.isEmpty() || !alFile.startsWith(alFolder + '/') || !QFileInfo(alFile).isFile())
        return QString();
    return alFile;
}
} // namespace

Help::Help() : pmImpl(new HelpImpl) {}

Help::~Help()
{
    Close();
    delete pmImpl;
}

void Help::SetHelpFile(const String& rxPath)
{
    pmImpl->amPath = rxPath;
    QFileInfo alInfo(guiqt::ToQ(rxPath));
    pmImpl->amFolder = alInfo.isDir() ? alInfo.absoluteFilePath() : alInfo.absolutePath();
}

String Help::GetHelpFile() const { return pmImpl->amPath; }

bool Help::Start(uint32_t axHelpId, const String& rxPage)
{
    QString alPage = rxPage.IsEmpty() || axHelpId == CONTENTS ? QString(cgContentsPage) : guiqt::ToQ(rxPage);
    // A country's folder (".../help/49") falls back to the English pages.
    QFileInfo alFolder(pmImpl->amFolder);
    bool alIsCountry = false;
    unsigned short alCountry = alFolder.fileName().toUShort(&alIsCountry);
    QString alFile = alIsCountry ? QString::fromStdString(FindHelpPageFile(alFolder.absolutePath().toStdString(),
                                                                            alCountry, alPage.toStdString()))
                                 : PageFile(pmImpl->amFolder, alPage);
    if (alFile.isEmpty())
    {
        LogFile::Instance().Write("No help page " + alPage.toStdString(), "Help");
        return false;
    }
    guiqt::EnsureQtApplication();
    if (!pmImpl->pmViewer)
    {
        pmImpl->pmViewer = new QTextBrowser;
        pmImpl->pmViewer->setAttribute(Qt::WA_DeleteOnClose, false);
        pmImpl->pmViewer->setOpenExternalLinks(false);
        pmImpl->pmViewer->setSearchPaths({pmImpl->amFolder});
        pmImpl->pmViewer->resize(640, 480);
    }
    pmImpl->pmViewer->setSource(QUrl::fromLocalFile(alFile));
    pmImpl->pmViewer->setWindowTitle(pmImpl->pmViewer->documentTitle());
    pmImpl->amShownPage = alPage;
    pmImpl->pmViewer->show();
    guiqt::Raise(pmImpl->pmViewer);
    return true;
}

bool Help::IsShown() const { return pmImpl->pmViewer && pmImpl->pmViewer->isVisible(); }

String Help::GetShownPage() const { return IsShown() ? guiqt::FromQ(pmImpl->amShownPage) : String(); }

String Help::GetShownText() const
{
    return IsShown() ? guiqt::FromQ(pmImpl->pmViewer->toPlainText()) : String();
}

void Help::Close()
{
    if (pmImpl->pmViewer)
    {
        if (guiqt::Dispatch::IsRunning())
        {
            pmImpl->pmViewer->hide();
            pmImpl->pmViewer->deleteLater();
        }
        else
            delete pmImpl->pmViewer;
    }
}
