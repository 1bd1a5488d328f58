/*
 * Shows help pages in a single QTextBrowser that is created on the first successful Start and
 * reused afterwards. SetHelpFile fixes the folder, Start finds the page's file there and then
 * creates or reparents, fills, places and raises the viewer. The viewer belongs to the active
 * modal dialog if there is one, and an event filter on that dialog frees it when the dialog hides.
 * The viewer is held through a QPointer, which turns null when Qt deletes it, so each use tests it
 * first.
 */
#include "platform/gui/Help.h"

#include "platform/base/LogFile.h"
#include "platform/gui/GuiQt.h"
#include "platform/util/HelpPages.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>

#include <algorithm>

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
    // The canonical path resolves links and ".." and is empty for a file that does not exist, so
    // the prefix test below sees the real location.
    QString alFile = QFileInfo(QDir(rxFolder).filePath(rxPage)).canonicalFilePath();
    // The added slash matters: without it a file in "/help2" would pass as lying inside "/help".
    if (alFolder.isEmpty() || alFile.isEmpty() || !alFile.startsWith(alFolder + '/') || !QFileInfo(alFile).isFile())
        return QString();
    return alFile;
}

// When the modal dialog that holds the viewer closes, the viewer stays open
// on its own instead of going with the dialog.
class KeepWhenOwnerCloses : public QObject
{
public:
    // As a child of the dialog the filter is deleted along with it.
    KeepWhenOwnerCloses(QWidget* pxOwner, QTextBrowser* pxViewer) : QObject(pxOwner), pmViewer(pxViewer) {}

protected:
    bool eventFilter(QObject* pxWatched, QEvent* pxEvent) override
    {
        // Hide arrives before the dialog deletes its children. A viewer that has meanwhile moved
        // to another parent is left alone.
        if (pxEvent->type() == QEvent::Hide && pxWatched == parent() && pmViewer &&
            pmViewer->parentWidget() == parent())
        {
            // Reparenting hides a window and can move it, so its state and position are read
            // first.
            const bool alShown = pmViewer->isVisible();
            const QPoint alAt = pmViewer->pos();
            pmViewer->setParent(nullptr, Qt::Window);
            pmViewer->move(alAt);
            if (alShown)
                pmViewer->show();
        }
        return false;
    }

private:
    QPointer<QTextBrowser> pmViewer;
};

// Beside the window it was asked from, whole on that window's screen.
void PlaceOnScreen(QWidget& rxViewer, const QWidget* pxOwner)
{
    QScreen* plScreen = pxOwner && pxOwner->screen() ? pxOwner->screen() : QGuiApplication::primaryScreen();
    if (!plScreen)
        return;
    const QRect alScreen = plScreen->availableGeometry();
    // Leaves 40 by 60 pixels of the screen free, room for the window frame, which this size does
    // not include.
    QSize alSize = rxViewer.size().boundedTo(alScreen.size() - QSize(40, 60));
    rxViewer.resize(alSize);
    alSize = rxViewer.frameGeometry().size().expandedTo(alSize);
    const QRect alOwner = pxOwner ? pxOwner->frameGeometry() : alScreen;
    // Right of the owner where there is room, else over its middle.
    QPoint alAt(alOwner.right() + 8, alOwner.top());
    // On a screen ending at x 1279, an owner spanning 281 to 1000 would put a viewer 720 wide at
    // 1008 to 1728, so it goes over the owner's middle, at x 280.
    if (alAt.x() + alSize.width() > alScreen.right())
        alAt = alOwner.center() - QPoint(alSize.width() / 2, alSize.height() / 2);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow, when the viewer is larger than the screen.
    alAt.setX(std::clamp(alAt.x(), alScreen.left(), std::max(alScreen.left(), alScreen.right() - alSize.width())));
    alAt.setY(std::clamp(alAt.y(), alScreen.top(), std::max(alScreen.top(), alScreen.bottom() - alSize.height())));
    rxViewer.move(alAt);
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
    // A path to a file, or to nothing that exists, stands for the folder around it.
    pmImpl->amFolder = alInfo.isDir() ? alInfo.absoluteFilePath() : alInfo.absolutePath();
}

String Help::GetHelpFile() const { return pmImpl->amPath; }

bool Help::Start(uint32_t axHelpId, const String& rxPage)
{
    QString alPage = rxPage.IsEmpty() || axHelpId == CONTENTS ? QString(cgContentsPage) : guiqt::ToQ(rxPage);
    // A country's folder (".../help/49") falls back to the English pages.
    QFileInfo alFolder(pmImpl->amFolder);
    bool alIsCountry = false;
    // Only a folder name that is wholly a number counts: "49" gives country 49 and the search
    // starts from the parent folder, while "manual" goes to PageFile.
    unsigned short alCountry = alFolder.fileName().toUShort(&alIsCountry);
    QString alFile = alIsCountry ? QString::fromStdString(FindHelpPageFile(alFolder.absolutePath().toStdString(),
                                                                            alCountry, alPage.toStdString()))
                                 : PageFile(pmImpl->amFolder, alPage);
    // Checked before the viewer is touched, so a page already on show stays when the new one is
    // missing.
    if (alFile.isEmpty())
    {
        LogFile::Instance().Write("No help page " + alPage.toStdString(), "Help");
        return false;
    }
    guiqt::EnsureQtApplication();
    // Asked from a modal dialog, the viewer is a window of that dialog: in
    // front of it and usable while it runs. Otherwise it stands on its own.
    QWidget* plModal = QApplication::activeModalWidget();
    QWidget* plOwner = plModal ? plModal : QApplication::activeWindow();
    // Read before the reparenting below, which hides the viewer.
    const bool alWasShown = pmImpl->pmViewer && pmImpl->pmViewer->isVisible();
    if (!pmImpl->pmViewer)
    {
        pmImpl->pmViewer = new QTextBrowser(plModal);
        // With a dialog as parent the browser would otherwise be embedded in it instead of being a
        // window of its own.
        pmImpl->pmViewer->setWindowFlag(Qt::Window);
        // Closing the window only hides it, so the next Start can use it again.
        pmImpl->pmViewer->setAttribute(Qt::WA_DeleteOnClose, false);
        pmImpl->pmViewer->setOpenExternalLinks(false);
        pmImpl->pmViewer->setSearchPaths({pmImpl->amFolder});
        pmImpl->pmViewer->resize(720, 560);
    }
    else if (pmImpl->pmViewer->parentWidget() != plModal)
    {
        pmImpl->pmViewer->setParent(plModal, Qt::Window);
        pmImpl->pmViewer->hide();
    }
    if (plModal)
    {
        delete plModal->findChild<KeepWhenOwnerCloses*>(QString(), Qt::FindDirectChildrenOnly);
        plModal->installEventFilter(new KeepWhenOwnerCloses(plModal, pmImpl->pmViewer));
    }
    pmImpl->pmViewer->setSource(QUrl::fromLocalFile(alFile));
    pmImpl->pmViewer->setWindowTitle(pmImpl->pmViewer->documentTitle());
    pmImpl->amShownPage = alPage;
    // A viewer that stayed open keeps the place the user gave it; a new, closed or reparented one
    // is placed afresh.
    if (!alWasShown || !pmImpl->pmViewer->isVisible())
        PlaceOnScreen(*pmImpl->pmViewer, plOwner);
    pmImpl->pmViewer->show();
    guiqt::Raise(pmImpl->pmViewer);
    pmImpl->pmViewer->activateWindow();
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
        // During a call from Qt the viewer may still be handling an event, so it is hidden at
        // once, which makes IsShown false, and deleted later. That deletion does not need this
        // object, so the destructor may go on to free pmImpl.
        if (guiqt::Dispatch::IsRunning())
        {
            pmImpl->pmViewer->hide();
            pmImpl->pmViewer->deleteLater();
        }
        else
            delete pmImpl->pmViewer;
    }
}
