/*
 * Checks the classes that work on files and pictures: path splitting, copying and listing with
 * DirEntry and Dir, help pages, the clipboard, and the table that leads from ids and names to
 * pictures. Tests that touch the disk use a fixture that makes a temporary folder tree and removes
 * it afterwards, so each starts from a known state. Tests that show help, use the clipboard or
 * load pictures first make sure that the Qt application exists. The picture tests compare what
 * guiqt hands out with the pictures stored in the Qt resources.
 */
#include "GuiTest.h"

#include "platform/gui/BitmapQt.h"
#include "platform/gui/BitmapTable.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DirEntry.h"
#include "platform/gui/Help.h"
#include "tests/support/TestPaths.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QClipboard>
#include <QFile>
#include <QMimeData>

#include <boost/make_shared.hpp>

#include <filesystem>
#include <fstream>
#include <map>

#include <unistd.h>

namespace
{
struct NameCase
{
    const char* amPath;
    const char* amName;
    const char* amBase;
    const char* amExtension;
};

// The extension begins after the last dot: "job.backup.twbx" splits into "job.backup" and "twbx".
// Without a dot the base is the whole name and the extension is empty, and a closing slash is
// dropped, so "/data/folder/" is named "folder".
const NameCase cgNames[] = {
    {"/opt/tw/TintWard.exe", "TintWard.exe", "TintWard", "exe"},
    {"/data/job.backup.twbx", "job.backup.twbx", "job.backup", "twbx"},
    {"/data/README", "README", "README", ""},
    {"/data/folder/", "folder", "folder", ""},
    {"relative/Color libraries.html", "Color libraries.html", "Color libraries", "html"},
};

class Folder : public ::testing::Test
{
protected:
    Folder() : amRoot(std::filesystem::temp_directory_path() / ("tw-files-" + std::to_string(::getpid())))
    {
        // Creating "sub" creates the root folder above it as well.
        std::filesystem::create_directories(amRoot / "sub");
    }
    ~Folder() override { std::filesystem::remove_all(amRoot); }
    std::string Write(const std::string& rxName, const std::string& rxText)
    {
        std::ofstream((amRoot / rxName).string()) << rxText;
        return (amRoot / rxName).string();
    }
    // Returns the whole file as text. A file that cannot be opened gives an empty string, so a
    // missing copy shows up as a failed comparison.
    static std::string Read(const std::string& rxPath)
    {
        std::ifstream alStream(rxPath);
        return std::string(std::istreambuf_iterator<char>(alStream), {});
    }
    std::filesystem::path amRoot;
};
} // namespace

TEST(DirEntryNames, NameBaseAndExtension)
{
    for (const auto& rlCase : cgNames)
    {
        DirEntry alEntry(rlCase.amPath);
        EXPECT_EQ(alEntry.GetName(), String(rlCase.amName)) << rlCase.amPath;
        EXPECT_EQ(alEntry.GetBase(u'.'), String(rlCase.amBase)) << rlCase.amPath;
        EXPECT_EQ(alEntry.GetExtension(u'.'), String(rlCase.amExtension)) << rlCase.amPath;
    }
    // ToAbs also resolves the dots: "a/../b/c.txt" becomes "b/c.txt" below the current folder,
    // although no folder "a" is created here.
    DirEntry alRelative("a/../b/c.txt");
    EXPECT_TRUE(alRelative.ToAbs());
    EXPECT_EQ(alRelative.GetFull(), String((std::filesystem::current_path() / "b/c.txt").string()));
    EXPECT_EQ((DirEntry("/x/y") + DirEntry("z.xml")).GetFull(), String("/x/y/z.xml"));
}

TEST_F(Folder, CopyToKeepsOrReplacesAnExistingFile)
{
    std::string alDefault = Write("DefaultPresets.xml", "default");
    std::string alUser = Write("TintWardenPresets.xml", "user");
    // With false an existing target is kept, and the call still reports success; the unchanged
    // text "user" shows that nothing was copied.
    EXPECT_TRUE(DirEntry(alDefault).CopyTo(DirEntry(alUser), false));
    EXPECT_EQ(Read(alUser), "user");
    EXPECT_TRUE(DirEntry(alDefault).CopyTo(DirEntry(alUser), true));
    EXPECT_EQ(Read(alUser), "default");
    // When the target is a folder, the file is put into it under its own name.
    EXPECT_TRUE(DirEntry(alDefault).CopyTo(DirEntry((amRoot / "sub").string()), false));
    EXPECT_EQ(Read((amRoot / "sub" / "DefaultPresets.xml").string()), "default");
    EXPECT_FALSE(DirEntry((amRoot / "missing").string()).CopyTo(DirEntry(alUser), true));
}

TEST_F(Folder, DirListsTheKindsAskedForInNameOrder)
{
    Write("b.twjx", "");
    Write("a.twjx", "");
    // Without a kind, files and folders are both listed, sorted by name: a.twjx, b.twjx, sub. With
    // FSYS_KIND_FILE the folder "sub" drops out and two entries remain.
    Dir alAll(DirEntry(amRoot.string()));
    ASSERT_EQ(alAll.Count(), 3);
    EXPECT_EQ(alAll[0].GetName(), String("a.twjx"));
    EXPECT_EQ(alAll[2].GetName(), String("sub"));
    Dir alFiles(DirEntry(amRoot.string()), FSYS_KIND_FILE);
    EXPECT_EQ(alFiles.Count(), 2);
    EXPECT_TRUE(alFiles[1].Exists());
    EXPECT_TRUE(alFiles[1].Kill());
    // The listing still holds the entry after Kill; Exists looks at the disk again and so reports
    // the deletion.
    EXPECT_FALSE(alFiles[1].Exists());
    // A folder that does not exist gives an empty listing, not an error.
    EXPECT_EQ(Dir(DirEntry((amRoot / "none").string())).Count(), 0);
}

TEST_F(Folder, HelpShowsPagesOfItsFolderOnly)
{
    guiqt::EnsureQtApplication();
    // This page really exists, so the refusals below come from its place outside the help folder
    // and not from a missing file.
    Write("secret.html", "<p>outside</p>");
    Help alHelp;
    alHelp.SetHelpFile(String(std::string(TestPaths::Of("help")) + "/index.html"));
    EXPECT_TRUE(alHelp.Start(0, String("Measure.html")));
    EXPECT_EQ(alHelp.GetShownPage(), String("Measure.html"));
    EXPECT_NE(alHelp.GetShownText().ToStdString().find("Measuring a sample."), std::string::npos);
    // CONTENTS shows the index page and ignores the page name passed with it.
    EXPECT_TRUE(alHelp.Start(Help::CONTENTS, String("Measure.html")));
    EXPECT_EQ(alHelp.GetShownPage(), String("index.html"));
    EXPECT_FALSE(alHelp.Start(0, String("Missing.html")));
    // Builds a path that climbs out of the help folder with ".." steps and ends at the existing
    // page. The absolute path to the same page is tried after it, and both must be refused.
    std::string alEscape = std::filesystem::relative(amRoot / "secret.html", TestPaths::Of("help")).string();
    EXPECT_FALSE(alHelp.Start(0, String(alEscape))) << alEscape;
    EXPECT_FALSE(alHelp.Start(0, String((amRoot / "secret.html").string())));
    EXPECT_EQ(alHelp.GetShownPage(), String("index.html")) << "a refused page changes nothing";
    alHelp.Close();
    EXPECT_FALSE(alHelp.IsShown());
}

TEST_F(Folder, HelpOfACountryTakesMissingPagesInEnglish)
{
    guiqt::EnsureQtApplication();
    std::filesystem::create_directories(amRoot / "49");
    std::filesystem::create_directories(amRoot / "1");
    Write("49/Measure.html", "<p>Messen</p>");
    Write("1/Measure.html", "<p>Measure</p>");
    Write("1/Setup.html", "<p>Set-up</p>");
    Help alHelp;
    // The help file may also be given as a folder; here it is "49", with "1" beside it as the
    // folder that supplies missing pages.
    alHelp.SetHelpFile(String((amRoot / "49").string()));
    EXPECT_TRUE(alHelp.Start(0, String("Measure.html")));
    EXPECT_NE(alHelp.GetShownText().ToStdString().find("Messen"), std::string::npos);
    // Setup.html exists only under "1", so its text must come from there. Measure.html exists in
    // both, and the one in "49" wins.
    EXPECT_TRUE(alHelp.Start(0, String("Setup.html")));
    EXPECT_NE(alHelp.GetShownText().ToStdString().find("Set-up"), std::string::npos);
    // The same page that the fallback just supplied is refused when the caller names a path
    // leading out of the folder.
    EXPECT_FALSE(alHelp.Start(0, String("../1/Setup.html")));
}

TEST(ClipboardTest, EachCopyReplacesWhatTheClipboardHeld)
{
    guiqt::EnsureQtApplication();
    Clipboard::CopyString(String("dE 1.23"));
    EXPECT_TRUE(Clipboard::HasString());
    EXPECT_TRUE(Clipboard::CopyBitmap(Bitmap(ResId(256))));
    EXPECT_TRUE(Clipboard::HasBitmap());
    EXPECT_FALSE(Clipboard::HasString()) << "only the new content";
    // An id without a picture makes the copy report failure.
    EXPECT_FALSE(Clipboard::CopyBitmap(Bitmap(ResId(31337))));
    Clipboard::CopyString(String("again"));
    EXPECT_EQ(Clipboard::PasteString(), String("again"));
    EXPECT_FALSE(Clipboard::HasBitmap());
    Clipboard::Clear();
    EXPECT_FALSE(Clipboard::HasString());
}

TEST(BitmapTableTest, IdsAndFileNamesFindTheirPictures)
{
    guiqt::EnsureQtApplication();
    for (uint32_t alId : {2020u, 2021u, 2022u, 2023u})
        EXPECT_EQ(BitmapTable::GetSizePixel(Bitmap(ResId(alId))), Size(9, 9)) << alId;
    EXPECT_EQ(BitmapTable::GetSizePixel(Bitmap(std::string("logo.bmp"))), Size(760, 320));
    EXPECT_EQ(BitmapTable::GetSizePixel(Bitmap(ResId(256))), Size(32, 32));
    EXPECT_FALSE(BitmapTable::Exists(Bitmap(ResId(31337))));
    // An unknown file name gives an empty path, so callers can test for that instead of handling
    // an error.
    EXPECT_TRUE(BitmapTable::GetPath(Bitmap(std::string("nowhere.bmp"))).empty());
}

// Every id or file name stands once in the table, and names a picture that
// is there: a second line for an id would silently replace the first.
TEST(BitmapTableTest, EachNameStandsOnceAndNamesAPicture)
{
    guiqt::EnsureQtApplication();
    // The table is read from the Qt resources built into the program, so the test does not depend
    // on the working folder.
    QFile alFile(":/bitmaps/bitmaps.tsv");
    ASSERT_TRUE(alFile.open(QIODevice::ReadOnly | QIODevice::Text));
    std::map<std::string, int> alLines;
    int alLine = 0;
    while (!alFile.atEnd())
    {
        // Counted before any line is skipped, so comments and blank lines count too and the number
        // in a failure message matches the file.
        ++alLine;
        QString alText = QString::fromUtf8(alFile.readLine()).trimmed();
        if (alText.indexOf('#') >= 0)
            alText.truncate(alText.indexOf('#'));
        // Several tabs in a row count as one separator. Whatever does not leave exactly two parts,
        // such as a blank line or a pure comment, is passed over.
        const QStringList alParts = alText.split('\t', Qt::SkipEmptyParts);
        if (alParts.size() != 2)
            continue;
        const std::string alName = alParts[0].trimmed().toStdString();
        // emplace leaves an existing entry alone and returns it, so for a repeated name plAt still
        // holds the line of its first use and the message can give both lines.
        const auto [plAt, alNew] = alLines.emplace(alName, alLine);
        EXPECT_TRUE(alNew) << alName << " on lines " << plAt->second << " and " << alLine;
        EXPECT_TRUE(QFile::exists(":/bitmaps/" + alParts[1].trimmed())) << alName;
    }
    // Guards against an empty or wrongly split table, for which the loop would check nothing and
    // the test would pass.
    EXPECT_GT(alLines.size(), 100u);
}

// Opaque pictures are handed out in the screen's format, pixel for pixel as
// stored; a picture with transparent pixels keeps its alpha.
TEST(BitmapTableTest, OpaqueResourcesComeAsRgb32WithTheirOwnPixels)
{
    guiqt::EnsureQtApplication();
    const struct
    {
        Bitmap amBitmap;
        const char* amFile;
        bool amOpaque;
    } alCases[] = {
        {Bitmap(std::string("logo.bmp")), ":/bitmaps/logo.png", true},
        {Bitmap(ResId(2002)), ":/bitmaps/panel-logo.png", true},
        {Bitmap(ResId(256)), ":/bitmaps/tintward-icon.png", false},
    };
    for (const auto& rlCase : alCases)
    {
        // Both sides are compared as ARGB32, because images in different formats would not be
        // equal even with the same colours. Converting from RGB32 sets alpha to 255, which matches
        // an opaque stored picture.
        const QImage alStored = QImage(QString(rlCase.amFile)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(alStored.isNull()) << rlCase.amFile;
        const QImage alShown = guiqt::ImageOf(rlCase.amBitmap);
        EXPECT_EQ(alShown.format(), rlCase.amOpaque ? QImage::Format_RGB32 : QImage::Format_ARGB32) << rlCase.amFile;
        EXPECT_EQ(alShown.convertToFormat(QImage::Format_ARGB32), alStored) << rlCase.amFile;
        // The key-transparent form still starts from the stored pixels.
        const QImage alKeyed = guiqt::ImageOf(rlCase.amBitmap, true);
        // With the second argument true the top-left pixel is fully transparent, even for pictures
        // whose plain form is RGB32 and has no alpha.
        EXPECT_EQ(qAlpha(alKeyed.pixel(0, 0)), 0) << rlCase.amFile;
    }
}

// A bitmap is made a pixmap once: the same resource or the same pixels give
// the pixmap already made; other pixels or the key-transparent form do not.
TEST(BitmapTableTest, PixmapsAreMadeOncePerBitmap)
{
    guiqt::EnsureQtApplication();
    const Bitmap alLogo(std::string("logo.bmp"));
    // Copies of one QPixmap share a cacheKey and pixmaps made separately have different ones, so
    // equal keys show that the second call reused the first result.
    EXPECT_EQ(guiqt::PixmapOf(alLogo).cacheKey(), guiqt::PixmapOf(Bitmap(std::string("logo.bmp"))).cacheKey());
    EXPECT_NE(guiqt::PixmapOf(alLogo).cacheKey(), guiqt::PixmapOf(alLogo, true).cacheKey());

    auto alPixels = boost::make_shared<BitmapPixels>(Size(3, 2), Color::FromRgb8(10, 20, 30));
    // Pixel (2, 1) is the last one of the 3 by 2 picture; making it differ from the fill colour
    // shows that positions survive the conversion.
    alPixels->SetPixel(2, 1, Color::FromRgb8(200, 0, 0));
    const Bitmap alDrawn{boost::shared_ptr<const BitmapPixels>(alPixels)};
    const QPixmap alFirst = guiqt::PixmapOf(alDrawn);
    // The copied Bitmap refers to the same pixels as alDrawn, so no second pixmap may be made for
    // it.
    EXPECT_EQ(guiqt::PixmapOf(Bitmap(alDrawn)).cacheKey(), alFirst.cacheKey());
    EXPECT_EQ(alFirst.toImage().pixel(2, 1), qRgb(200, 0, 0));
    EXPECT_EQ(alFirst.toImage().pixel(0, 0), qRgb(10, 20, 30));

    const Bitmap alOther{boost::make_shared<const BitmapPixels>(Size(3, 2), Color::FromRgb8(1, 2, 3))};
    const QPixmap alSecond = guiqt::PixmapOf(alOther);
    // The size is the same as before and only the colours differ, so the size alone must not
    // decide which pixmap is reused.
    EXPECT_NE(alSecond.cacheKey(), alFirst.cacheKey());
    EXPECT_EQ(alSecond.toImage().pixel(2, 1), qRgb(1, 2, 3));
}
