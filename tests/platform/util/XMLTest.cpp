/*
 * Exercises one XML class in its three modes: a stream document that is built or loaded in memory,
 * a file reader, and a file writer. The writing tests compare stored text byte for byte or read it
 * back, while the reading tests walk a cursor through children with IsNodeAvailable, GetValue,
 * EnterNode and LeaveNode. Files are loaded whole with Load or in parts with LoadByParts, and the
 * two are held to the same texts, positions and refusals. The order of calls differs by mode: a
 * stream document is filled and then stored, but a file writer needs Store with its path first and
 * Finish last. Files live in a TempDir made by the test that needs them.
 */
#include "platform/util/XML.h"
#include "platform/util/XMLException.h"
#include "platform/util/XMLSafeLoader.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>

namespace
{
// The text must be a document whose name attribute equals rxName, otherwise Load answers false and
// the calling test fails. The caller owns the document and starts with its cursor before the first
// child of the root.
std::unique_ptr<XML> Reader(const std::string& rxText, const std::string& rxName = "Jobs")
{
    auto plDocument = std::make_unique<XML>(rxName, "TintWarden", "1.0", "6", XML_TYPE_STREAM);
    std::istringstream alIn(rxText);
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so do not
    // compile in a function that returns one.
    EXPECT_TRUE(plDocument->Load(alIn));
    return plDocument;
}

// Hands a fresh stream document to rxWrite and returns what Store puts out afterwards. rxWrite has
// to close each element it enters, since nothing here does it before the text is stored.
std::string Written(const std::function<void(XML&)>& rxWrite)
{
    XML alDocument("Jobs", "TintWarden", "1.0", "6", XML_TYPE_STREAM);
    rxWrite(alDocument);
    std::ostringstream alOut;
    alDocument.Store(alOut);
    return alOut.str();
}

// Leaves the root element open and ends without a line break, so a test appends its content and
// then the closing Document tag. Its length also serves as the base for the byte offsets expected
// in messages, so a change here moves those along.
const char* const HEADER = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<Document name=\"Jobs\" application=\"TintWarden\" applicationVersion=\"1.0\" version=\"6\">";
} // namespace

// Each level is indented by two spaces, and an element without content is written in the short
// form, whether it was entered and left at once (Series) or given an empty text (Empty).
TEST(XMLWriting, IndentsChildrenAndWritesEmptyElementsShort)
{
    const std::string alText = Written([](XML& rxDoc) {
        rxDoc.EnterNode("Job");
        rxDoc.SetValue("Customer", "ACME");
        rxDoc.EnterNode("Series");
        rxDoc.LeaveNode();
        rxDoc.EnterNode("OpenDisplays");
        for (int i = 0; i < 3; ++i)
        {
            rxDoc.SetValue("DisplayID", std::to_string(3 + i));
            // Called after the value, so it acts on the siblings that follow: 3 still gets a line
            // of its own, 4 and 5 are written right behind it.
            rxDoc.DisableIntend();
        }
        // Has to come before LeaveNode, because the end tag of OpenDisplays is expected on its own
        // line again.
        rxDoc.EnableIntend();
        rxDoc.LeaveNode();
        rxDoc.SetValue("Empty", "");
        rxDoc.LeaveNode();
    });
    EXPECT_EQ(alText, std::string(HEADER) +
                          "\n  <Job>"
                          "\n    <Customer>ACME</Customer>"
                          "\n    <Series/>"
                          "\n    <OpenDisplays>"
                          "\n      <DisplayID>3</DisplayID><DisplayID>4</DisplayID><DisplayID>5</DisplayID>"
                          "\n    </OpenDisplays>"
                          "\n    <Empty/>"
                          "\n  </Job>"
                          "\n</Document>\n");
}

// The texts are chosen for what an XML parser would change if they were written plainly. A literal
// CR LF is read as LF, so the CR must be carried in another form; "&amp;" must come back as those
// five characters and not as "&"; blanks at the ends, or blanks alone, must not be trimmed.
TEST(XMLWriting, TextsRoundTripExactly)
{
    const std::vector<std::string> alTexts = {
        "Red \"quoted\" 'single'", "50% ; done", "tab\there", "two\nlines", "cr\r\nlf", "  padded  ", " ",
        "\t", "<&>", "Grün ✓ 😀", "", "]]>", "&amp;"};
    const std::string alText = Written([&](XML& rxDoc) {
        for (const std::string& rlText : alTexts)
            rxDoc.SetValue("Name", rlText);
    });
    auto plReader = Reader(alText);
    // All elements share one name, so each GetValue takes the next of them and the texts come back
    // in the order written.
    for (const std::string& rlText : alTexts)
    {
        // Preset to a text that is not in the list, so that the empty case shows GetValue really
        // cleared the string.
        std::string alRead = "unset";
        ASSERT_TRUE(plReader->GetValue("Name", alRead));
        EXPECT_EQ(alRead, rlText);
    }
}

// Writing such texts neither throws nor drops the bytes: the number of replacement characters
// tells how they are counted. The lone E9 is a lead byte without its followers and gives one. ED
// A0 80 encodes a surrogate, which UTF-8 forbids, and gives one for each of its three bytes. EF BF
// BF is well-formed UTF-8 for U+FFFF, which XML excludes, and gives one for the whole character.
TEST(XMLWriting, CharactersXMLCannotCarryBecomeReplacementCharacters)
{
    const std::string alText = Written([](XML& rxDoc) {
        rxDoc.SetValue("Control", std::string("a\x01z\x1F", 4));
        rxDoc.SetValue("Latin1", "caf\xE9");
        rxDoc.SetValue("Surrogate", "\xED\xA0\x80");
        rxDoc.SetValue("NonCharacter", "\xEF\xBF\xBF");
    });
    auto plReader = Reader(alText);
    std::string alRead;
    // The names stand in the order they were written, as the cursor does not go back. The first
    // entry spells out its pair type so that the others can be converted to it.
    for (auto [pxName, pxExpected] : {std::pair{"Control", "a\uFFFDz\uFFFD"}, {"Latin1", "caf\uFFFD"},
                                      {"Surrogate", "\uFFFD\uFFFD\uFFFD"}, {"NonCharacter", "\uFFFD"}})
    {
        ASSERT_TRUE(plReader->GetValue(pxName, alRead)) << pxName;
        EXPECT_EQ(alRead, pxExpected) << pxName;
    }
}

// Pins down the cursor rules the other tests lean on. IsNodeAvailable looks at the next unread
// child alone and moves nothing. GetValue and EnterNode search forward, pass over children of
// other names and consume the one found; when none is found, the cursor stays where it was.
TEST(XMLReading, CursorTakesChildrenInOrderOnceEach)
{
    auto plReader = Reader(std::string(HEADER) +
                           "<A>1</A><Skipped>x</Skipped><B>2</B><Twice>date</Twice><Other/><Twice>time</Twice>"
                           "<List><Item>i1</Item><Item>i2</Item><Foreign/><Item>i3</Item></List></Document>");
    std::string alValue;
    EXPECT_TRUE(plReader->IsNodeAvailable("A"));
    EXPECT_TRUE(plReader->IsNodeAvailable("A")) << "looking consumes nothing";
    EXPECT_FALSE(plReader->IsNodeAvailable("B")) << "only the next unread child counts";
    ASSERT_TRUE(plReader->GetValue("A", alValue));
    EXPECT_EQ(alValue, "1");
    EXPECT_FALSE(plReader->GetValue("A", alValue)) << "read once";
    ASSERT_TRUE(plReader->GetValue("B", alValue)) << "an unread child of another name is passed over";
    EXPECT_EQ(alValue, "2");
    EXPECT_FALSE(plReader->GetValue("Missing", alValue));
    ASSERT_TRUE(plReader->GetValue("Twice", alValue)) << "a missing child moves nothing";
    EXPECT_EQ(alValue, "date");
    // Passes over the Other element between the two, so equal names need not stand side by side.
    ASSERT_TRUE(plReader->GetValue("Twice", alValue));
    EXPECT_EQ(alValue, "time");

    ASSERT_TRUE(plReader->EnterNode("List"));
    EXPECT_EQ(plReader->GetCurrentPath(), "Document/List/");
    std::vector<std::string> alItems;
    // IsNodeAvailable is what ends the list at Foreign. GetValue alone would search on, pass over
    // Foreign and take i3 as well.
    while (plReader->IsNodeAvailable("Item") && plReader->GetValue("Item", alValue))
        alItems.push_back(alValue);
    EXPECT_EQ(alItems, (std::vector<std::string>{"i1", "i2"})) << "a list ends at the first foreign child";
    plReader->LeaveNode();
    EXPECT_EQ(plReader->GetCurrentPath(), "Document/");
    // The only List was consumed by entering it, and leaving it does not give it back.
    EXPECT_FALSE(plReader->EnterNode("List"));
}

// An element refused on leaving is left all the same: the reader goes on
// with the element after it, at its parent's level.
TEST(XMLReading, AnElementRefusedOnLeavingIsLeftAndReadingGoesOnAfterIt)
{
    // The first Inner holds One twice while the test reads it once, which is what LeaveNode
    // refuses. The second Item is in order and shows whether reading can go on.
    auto plReader = Reader(std::string(HEADER) + "<Item><Inner><One>1</One><One>2</One></Inner></Item>"
                                                 "<Item><Inner><One>3</One></Inner></Item></Document>");
    std::string alValue;
    ASSERT_TRUE(plReader->EnterNode("Item"));
    ASSERT_TRUE(plReader->EnterNode("Inner"));
    ASSERT_TRUE(plReader->GetValue("One", alValue));
    // Caught by hand and not with EXPECT_THROW, because the kind and the path in the message are
    // checked too.
    try
    {
        plReader->LeaveNode();
        ADD_FAILURE() << "a single child given twice is refused";
    }
    catch (const XMLException& rxError)
    {
        EXPECT_EQ(rxError.getException(), XMLException::XML_REFUSED);
        EXPECT_NE(std::string(rxError.what()).find("Document/Item/Inner/One: given 2 times"), std::string::npos)
            << rxError.what();
    }
    // The refused LeaveNode has already moved up to Item, so a caller must not call it again for
    // Inner. The next LeaveNode leaves the first Item.
    EXPECT_EQ(plReader->GetCurrentPath(), "Document/Item/");
    plReader->LeaveNode();
    ASSERT_TRUE(plReader->EnterNode("Item")) << "the next element is read";
    ASSERT_TRUE(plReader->EnterNode("Inner"));
    ASSERT_TRUE(plReader->GetValue("One", alValue));
    EXPECT_EQ(alValue, "3");
}

// A well-formed document of another kind is an answer of false, not an exception. That holds for a
// name attribute that differs from the one asked for and for a root element that is not Document,
// even when its name attribute fits.
TEST(XMLReading, LoadAnswersFalseForAnotherDocumentAndGivesTheHeader)
{
    const std::string alText = Written([](XML& rxDoc) { rxDoc.SetValue("A", "1"); });
    XML alOther("Standards", "TintWarden", "1.0", "6", XML_TYPE_STREAM);
    std::istringstream alIn(alText);
    EXPECT_FALSE(alOther.Load(alIn));
    // After a false answer the object holds no document to read from.
    EXPECT_FALSE(alOther.IsReading());

    XML alForeignRoot("Jobs", "TintWarden", "1.0", "6", XML_TYPE_STREAM);
    std::istringstream alForeign("<Jobs name=\"Jobs\"/>");
    EXPECT_FALSE(alForeignRoot.Load(alForeign));

    auto plReader = Reader(alText);
    EXPECT_EQ(plReader->GetLoadedApplicationName(), "TintWarden");
    EXPECT_EQ(plReader->GetLoadedDocumentVersion(), "6");
}

// The position has to grow strictly with each value read, also when the value lies one level
// deeper, as C does in B. Four positions are taken, the first straight after Load, and compared
// pair by pair.
TEST(XMLReading, ReadPositionGrowsInDocumentOrder)
{
    TempDir alDir;
    TempDir::WriteFile(alDir / "a.xml", std::string("\xEF\xBB\xBF") + HEADER +
                                            "\n  <A>1</A>\n  <B><C>2</C></B>\n  <D>3</D>\n</Document>\n");
    XML alReader("Jobs", "", "", "", XML_TYPE_READ);
    ASSERT_TRUE(alReader.Load(alDir / "a.xml")) << "a byte-order mark is passed over";
    std::string alValue;
    std::vector<unsigned long long> alPositions{alReader.GetReadPos()};
    alReader.GetValue("A", alValue);
    alPositions.push_back(alReader.GetReadPos());
    alReader.EnterNode("B");
    alReader.GetValue("C", alValue);
    alPositions.push_back(alReader.GetReadPos());
    alReader.LeaveNode();
    alReader.GetValue("D", alValue);
    alPositions.push_back(alReader.GetReadPos());
    for (std::size_t i = 1; i < alPositions.size(); ++i)
        EXPECT_LT(alPositions[i - 1], alPositions[i]);
    // A document opened for reading refuses to be written to.
    EXPECT_THROW(alReader.SetValue("E", "x"), XMLException);
}

// A file is read in pieces and parsed where it lies; its texts read as a
// stream's do, before, across and after the border of a piece, whatever mix
// of text, CDATA and child elements carries them.
TEST(XMLReading, FileTextsReadAsTheStreamsAcrossReadPieces)
{
    // Longer than one read piece, so this text crosses a border wherever it starts. The case
    // before it then lies in the first piece and the cases after it beyond the border.
    const std::string alLong(XMLSafeLoader::READ_PIECE + 1000, 'x');
    // Each pair holds an element and the text GetValue must give for it. Text on both sides of a
    // child element is joined, the text inside that child is left out, and CDATA is taken as it
    // stands. A blank alone is kept, but blanks around a child element count as layout and are
    // dropped.
    const std::vector<std::pair<std::string, std::string>> alCases = {
        {"<V>plain</V>", "plain"},
        {"<V>" + alLong + "</V>", alLong},
        {"<V>a&amp;b</V>", "a&b"},
        {"<V>before<X/>after</V>", "beforeafter"},
        {"<V><![CDATA[<c>]]>tail</V>", "<c>tail"},
        {"<V>head<![CDATA[<c>]]></V>", "head<c>"},
        {"<V> </V>", " "},
        {"<V> <X/> </V>", ""},
        {"<V/>", ""},
        {"<V><X>inner</X></V>", ""},
        {"<V>caf\xC3\xA9 \xE2\x9C\x93</V>", "caf\xC3\xA9 \xE2\x9C\x93"}};
    std::string alText = HEADER;
    for (const auto& [rlElement, rlExpected] : alCases)
        alText += "\n  " + rlElement;
    alText += "\n</Document>\n";
    ASSERT_GT(alText.size(), XMLSafeLoader::READ_PIECE + 1000);
    TempDir alDir;
    TempDir::WriteFile(alDir / "pieces.xml", alText);
    XML alFile("Jobs", "", "", "", XML_TYPE_READ);
    ASSERT_TRUE(alFile.Load(alDir / "pieces.xml"));
    auto plStream = Reader(alText);
    // Both readers must match the listed texts, not just each other, so an error they share is
    // noticed as well.
    for (XML* plReader : {&alFile, plStream.get()})
        for (const auto& [rlElement, rlExpected] : alCases)
        {
            std::string alRead = "unset";
            ASSERT_TRUE(plReader->GetValue("V", alRead)) << rlElement.substr(0, 40);
            // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts in full on a
            // failure, and one of them is longer than a read piece.
            EXPECT_TRUE(alRead == rlExpected)
                << rlElement.substr(0, 40) << " read as " << alRead.size() << " bytes: " << alRead.substr(0, 40);
        }
    // Loaded again, the document no longer points into the text before.
    ASSERT_TRUE(alFile.Load(alDir / "pieces.xml"));
    std::string alFirst;
    // The second Load also puts the cursor back to the start, so the first V is found again.
    ASSERT_TRUE(alFile.GetValue("V", alFirst));
    EXPECT_EQ(alFirst, "plain");
}

namespace
{
// Reads rxReader by a fixed script and tells every answer, text, path and
// read position.
std::string ReadByScript(XML& rxReader)
{
    std::ostringstream alOut;
    std::string alValue;
    // The answer is passed as an argument and so is known before the body runs; position, path and
    // text are therefore those after the call. The text is then reset to "-", so that a call that
    // finds nothing cannot show the text of an earlier one.
    auto Note = [&](const char* pxWhat, bool axAnswer) {
        alOut << pxWhat << '=' << axAnswer << " @" << rxReader.GetReadPos() << ' ' << rxReader.GetCurrentPath() << '|'
              << alValue << "\n";
        alValue = "-";
    };
    Note("A", rxReader.GetValue("A", alValue));
    // Asked while Customers is the next child, so the answer is no although Jobs follows later.
    Note("Jobs?", rxReader.IsNodeAvailable("Jobs"));
    Note("Customers", rxReader.EnterNode("Customers"));
    Note("Customer?", rxReader.IsNodeAvailable("Customer"));
    // Ends at Other, after two customers. The second one has no Address, so Town is then asked for
    // in the Customer itself, and LeaveNode for Address must be skipped to keep the levels in
    // step.
    while (rxReader.IsNodeAvailable("Customer") && rxReader.EnterNode("Customer"))
    {
        Note("Name", rxReader.GetValue("Name", alValue));
        const bool alAddress = rxReader.EnterNode("Address");
        Note("Address", alAddress);
        Note("Town", rxReader.GetValue("Town", alValue));
        if (alAddress)
        {
            // Asked inside Address, which holds no element of that name. The failed call enters
            // nothing, so a single LeaveNode still suffices.
            Note("Address again", rxReader.EnterNode("Address"));
            rxReader.LeaveNode();
        }
        rxReader.LeaveNode();
    }
    // The loop stopped in front of Other, so this call passes over it and enters the customer
    // named "after".
    Note("Customer", rxReader.EnterNode("Customer"));
    Note("Other", rxReader.EnterNode("Other")); // passes over the second group of customers
    Note("Name", rxReader.GetValue("Name", alValue));
    rxReader.LeaveNode();
    // No Customer is left, so nothing is entered and the LeaveNode that follows leaves Customers.
    Note("Customer after", rxReader.EnterNode("Customer"));
    rxReader.LeaveNode();
    Note("Standards", rxReader.EnterNode("Standards"));
    // Standards is empty, so this fails too and the next LeaveNode leaves Standards itself.
    Note("Standard", rxReader.EnterNode("Standard"));
    rxReader.LeaveNode();
    Note("Jobs", rxReader.EnterNode("Jobs"));
    Note("Job", rxReader.EnterNode("Job"));
    Note("Note", rxReader.GetValue("Note", alValue));
    rxReader.LeaveNode();
    Note("Job", rxReader.EnterNode("Job"));
    Note("Note", rxReader.GetValue("Note", alValue));
    rxReader.LeaveNode();
    Note("Job", rxReader.EnterNode("Job"));
    Note("Note", rxReader.GetValue("Note", alValue));
    rxReader.LeaveNode();
    // The three Job elements are used up, the second of them without a Note. The LeaveNode after
    // this failed call leaves Jobs, which puts Z within reach.
    Note("Job", rxReader.EnterNode("Job"));
    rxReader.LeaveNode();
    Note("Z", rxReader.GetValue("Z", alValue));
    return alOut.str();
}
} // namespace

// Read by parts, a file reads as loaded whole: the same children found and
// passed over, texts, paths and read positions.
TEST(XMLReading, ReadingByPartsReadsAsTheWholeDocument)
{
    // Holds what could mislead a search for the borders of parts: a whole Customer inside a
    // comment, "/>" and ">" inside attribute values, and an end tag inside CDATA. The byte-order
    // mark at the front shifts the offsets and must do so alike in both ways of loading.
    const std::string alText = std::string("\xEF\xBB\xBF") + HEADER +
                               "\n  <A>1</A>"
                               "\n  <Customers>"
                               "\n    <Customer><Name>ACME</Name><Address><Town>Ulm</Town></Address></Customer>"
                               "\n    <!-- <Customer><Name>commented</Name></Customer> -->"
                               "\n    <Customer a=\"/>\" b='>'><Name>B&amp;C<![CDATA[</Customer>]]></Name></Customer>"
                               "\n    <Other><Name>other</Name></Other>"
                               "\n    <Customer><Name>after</Name></Customer>"
                               "\n  </Customers>"
                               "\n  <Standards/>"
                               "\n  <Jobs>"
                               "\n    <Job><Note>first</Note></Job>"
                               "\n    <Job/>"
                               "\n    <Job><Note>a\r\nb &#233;</Note></Job>"
                               "\n  </Jobs>"
                               "\n  <Z>end</Z>"
                               "\n</Document>\n";
    TempDir alDir;
    TempDir::WriteFile(alDir / "parts.xml", alText);
    XML alWhole("Jobs", "", "", "", XML_TYPE_READ);
    XML alParts("Jobs", "", "", "", XML_TYPE_READ);
    ASSERT_TRUE(alWhole.Load(alDir / "parts.xml"));
    ASSERT_TRUE(alParts.LoadByParts(alDir / "parts.xml"));
    const std::string alRead = ReadByScript(alWhole);
    EXPECT_EQ(ReadByScript(alParts), alRead);
    // Two readers that fail alike would also compare as equal, so two texts are checked by
    // themselves: the end tag from CDATA kept as text, and CR LF read as LF before the character
    // reference 233, which is C3 A9 in UTF-8.
    EXPECT_NE(alRead.find("|B&C</Customer>"), std::string::npos) << alRead;
    EXPECT_NE(alRead.find("|a\nb \xC3\xA9"), std::string::npos) << alRead;

    // As with Load, a document of another name is answered with false and not with an exception.
    XML alOther("Standards", "", "", "", XML_TYPE_READ);
    EXPECT_FALSE(alOther.LoadByParts(alDir / "parts.xml"));
    EXPECT_FALSE(alOther.IsReading());
}

// The check of a file read by parts reads it a piece at a time and parses
// each part while it holds its text: parts that begin, end or lie across the
// borders of read pieces read as the whole load reads them, and a fault in
// one such part is refused as the whole load refuses it.
TEST(XMLReading, PartsAcrossReadPiecesReadAndAreRefusedAsTheWholeLoad)
{
    const std::size_t clPiece = XMLSafeLoader::READ_PIECE;
    // Lengths of the Note texts, which put the parts at different places against the pieces. Up to
    // the Jobs tag the file has 132 bytes, and each Job adds 29 bytes to its text. The first Job
    // thus ends at byte 171 and the second at 171 + 29 + clPiece - 200, exactly at clPiece. The
    // third lies wholly behind that border, the fourth runs across the next one, and the sixth
    // spans two. A change to HEADER shifts all this.
    const std::size_t clSizes[] = {10, clPiece - 200, 1, clPiece + 100, clPiece / 2, 2 * clPiece + 7, 3};
    // Notes the size and not the text of each Note, which keeps the outcome short. The read
    // position in each line shows where a reader that loses its place first differs. Jobs is left
    // open at the end, so a reader can be used once.
    auto Read = [](XML& rxReader) {
        std::ostringstream alOut;
        std::string alNote;
        rxReader.EnterNode("Jobs");
        while (rxReader.EnterNode("Job"))
        {
            alOut << rxReader.GetValue("Note", alNote) << ' ' << alNote.size() << " @" << rxReader.GetReadPos() << "\n";
            rxReader.LeaveNode();
        }
        return alOut.str();
    };
    // Turns a load into one string, either its answer or the kind and message of its exception, so
    // that two loads compare in a single step. Messages name the file, so both loads must be given
    // the same path.
    auto Outcome = [](XML& rxReader, auto axLoad) {
        try
        {
            return std::string(axLoad(rxReader) ? "loaded" : "not loaded");
        }
        catch (const XMLException& rxError)
        {
            return std::to_string(rxError.getException()) + " " + rxError.what();
        }
    };
    TempDir alDir;
    const std::string alPath = alDir / "pieces.xml";
    // Runs one step past the last index. In that final round no part matches alBroken, and the
    // same file is loaded without a fault.
    for (std::size_t alBroken = 0; alBroken <= std::size(clSizes); ++alBroken)
    {
        SCOPED_TRACE(alBroken < std::size(clSizes) ? "a fault in part " + std::to_string(alBroken) : "no fault");
        std::string alText = std::string(HEADER) + "\n  <Jobs>";
        for (std::size_t k = 0; k < std::size(clSizes); ++k)
            alText += "\n    <Job><Note>" + std::string(clSizes[k], 'n') + (k == alBroken ? "</Mote>" : "</Note>") +
                      "</Job>";
        TempDir::WriteFile(alPath, alText + "\n  </Jobs>\n</Document>\n");
        XML alWhole("Jobs", "", "", "", XML_TYPE_READ);
        XML alParts("Jobs", "", "", "", XML_TYPE_READ);
        const std::string alLoaded = Outcome(alWhole, [&](XML& rxReader) { return rxReader.Load(alPath); });
        ASSERT_EQ(Outcome(alParts, [&](XML& rxReader) { return rxReader.LoadByParts(alPath); }), alLoaded);
        // Guards against both ways agreeing on the wrong outcome: the load must succeed in the
        // round without a fault and in no other.
        EXPECT_EQ(alLoaded == "loaded", alBroken == std::size(clSizes)) << alLoaded;
        if (alLoaded == "loaded")
        {
            EXPECT_EQ(Read(alParts), Read(alWhole));
        }
    }
}

namespace
{
// The next Job of the reader fails as a file that cannot be read fails a load.
void ExpectNextJobCannotBeRead(XML& rxReader, const std::string& rxPath)
{
    try
    {
        rxReader.EnterNode("Job");
        // Leaves this helper only; the test that called it goes on.
        FAIL() << "read";
    }
    catch (const XMLException& rxError)
    {
        EXPECT_EQ(rxError.getException(), XMLException::XML_CANNOT_READ) << rxError.what();
        EXPECT_NE(std::string(rxError.what()).find(rxPath), std::string::npos) << rxError.what();
    }
}
} // namespace

// A file cut short under a reading by parts fails that reading, as a file
// that cannot be read fails a load.
TEST(XMLReading, AFileCutShortUnderTheReadingByPartsFailsToBeRead)
{
    TempDir alDir;
    const std::string alPath = alDir / "cut.xml";
    const std::string alJob = "<Job><Note>" + std::string(1000, 'n') + "</Note></Job>";
    TempDir::WriteFile(alPath, std::string(HEADER) + "<Jobs>" + alJob + alJob + alJob + "</Jobs></Document>");
    XML alReader("Jobs", "", "", "", XML_TYPE_READ);
    ASSERT_TRUE(alReader.LoadByParts(alPath));
    // Cut after LoadByParts, which has to see the whole file to accept it. HEADER has 123 bytes
    // and a Job 1024, so the file ends at byte 635, inside the first Job, which starts at 129.
    std::filesystem::resize_file(alPath, std::strlen(HEADER) + alJob.size() / 2);
    ASSERT_TRUE(alReader.EnterNode("Jobs"));
    ExpectNextJobCannotBeRead(alReader, alPath);
}

// The part after the one read is parsed beside the reading; a fault it
// meets there is told when that part is read, and the parts before it read
// as they are.
TEST(XMLReading, AFaultOfTheNextPartIsToldWhenItIsRead)
{
    TempDir alDir;
    const std::string alPath = alDir / "next.xml";
    const std::string alFirst = "<Job><Note>first</Note></Job>";
    const std::string alJob = "<Job><Note>" + std::string(1000, 'n') + "</Note></Job>";
    const std::string alHead = std::string(HEADER) + "<Jobs>";
    TempDir::WriteFile(alPath, alHead + alFirst + alJob + alJob + "</Jobs></Document>");
    XML alReader("Jobs", "", "", "", XML_TYPE_READ);
    ASSERT_TRUE(alReader.LoadByParts(alPath));
    std::filesystem::resize_file(alPath, alHead.size() + alFirst.size() + alJob.size() / 2);
    ASSERT_TRUE(alReader.EnterNode("Jobs"));
    // The first Job must be entered, read and left without an exception, even if the damage behind
    // it has already been met. An exception from one of these calls would end the test as a
    // failure.
    ASSERT_TRUE(alReader.EnterNode("Job"));
    std::string alNote;
    EXPECT_TRUE(alReader.GetValue("Note", alNote));
    EXPECT_EQ(alNote, "first");
    alReader.LeaveNode();
    ExpectNextJobCannotBeRead(alReader, alPath);
}

// What Load refuses, LoadByParts refuses with the same kind and message,
// wherever among the parts the fault is; what it lets pass, passes.
TEST(XMLSafeLoading, ByPartsRefusesAsTheWholeLoad)
{
    // Starts with one sound Job, so that the faults appended to it come after a part that is in
    // order.
    const std::string alHead = std::string(HEADER) + "<Jobs><Job><N>1</N></Job>";
    std::string alDeep = alHead + "<Job>";
    // Document, Jobs and Job are three levels, so 64 more make 67, above the 64 that are accepted.
    for (int i = 0; i < 64; ++i)
        alDeep += "<E>";
    for (int i = 0; i < 64; ++i)
        alDeep += "</E>";
    alDeep += "</Job></Jobs></Document>";
    const std::vector<std::pair<const char*, std::string>> alCases = {
        {"end tag of another name in a part", alHead + "<Job><N>2</M></Job></Jobs></Document>"},
        {"part cut short", alHead + "<Job><N>2</N>"},
        {"group cut short", alHead + "<Job/>"},
        {"root cut short", alHead + "</Jobs>"},
        {"part closed twice", alHead + "<Job></Job></Job></Jobs></Document>"},
        {"text after the root", alHead + "</Jobs></Document>tail"},
        {"second root", alHead + "</Jobs></Document><Document/>"},
        {"bad byte in a part", alHead + "<Job><N>caf\xE9</N></Job></Jobs></Document>"},
        {"entity in a part", alHead + "<Job><N>&x;</N></Job></Jobs></Document>"},
        {"too deep in a part", alDeep},
        {"broken start tag in a part", alHead + "<Job><N a=1>2</N></Job></Jobs></Document>"},
        {"end tag left open", alHead + "<Job></Job</Jobs></Document>"},
        {"unclosed comment after a part", alHead + "<!-- </Jobs></Document>"},
    };
    TempDir alDir;
    for (const auto& [pxName, rlText] : alCases)
    {
        SCOPED_TRACE(pxName);
        // The same path serves both loads, since the messages are compared as a whole and contain
        // it.
        const std::string alPath = alDir / "bad.xml";
        TempDir::WriteFile(alPath, rlText);
        // The outcome stays "accepted" unless the load throws.
        std::string alWhole = "accepted", alParts = "accepted";
        try
        {
            XML("Jobs", "", "", "", XML_TYPE_READ).Load(alPath);
        }
        catch (const XMLException& rxError)
        {
            alWhole = std::to_string(rxError.getException()) + " " + rxError.what();
        }
        // Declared outside the try block because its state is checked after the exception: a
        // refused load must not leave it reading.
        XML alReader("Jobs", "", "", "", XML_TYPE_READ);
        try
        {
            alReader.LoadByParts(alPath);
        }
        catch (const XMLException& rxError)
        {
            alParts = std::to_string(rxError.getException()) + " " + rxError.what();
        }
        EXPECT_EQ(alParts, alWhole);
        EXPECT_EQ(alReader.IsReading(), alWhole == "accepted");
    }
}

// Goes through three writers on one path: one released without Finish, one whose Finish is
// refused, and one that completes. The old content must survive the first two, and no second file
// may remain in the folder.
TEST(XMLWriteFile, FileAppearsOnlyAtFinishAndAFailedWriteKeepsTheOldFile)
{
    TempDir alDir;
    const std::string alPath = alDir / "backup.twbx";
    TempDir::WriteFile(alPath, "old");
    {
        XML alWriter("Backup", "TintWarden", "1.0", "1.0", XML_TYPE_WRITE);
        // The refused call does not spoil the writer; it goes on to work normally once Store has
        // named the file.
        EXPECT_THROW(alWriter.EnterNode("Early"), XMLException) << "Store names the file first";
        alWriter.Store(alPath);
        alWriter.EnterNode("Customers");
        // Writes some 170 KB, so that the old file is seen to be untouched while a good deal of
        // output is already under way.
        for (int i = 0; i < 5000; ++i)
            alWriter.SetValue("Customer", "Name " + std::to_string(i));
        EXPECT_EQ(TempDir::ReadFile(alPath), "old");
        // Released without Finish: an aborted write.
    }
    EXPECT_EQ(TempDir::ReadFile(alPath), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(alDir.Path()), {}), 1) << "no temporary file left";

    {
        XML alWriter("Backup", "TintWarden", "1.0", "1.0", XML_TYPE_WRITE);
        alWriter.Store(alPath);
        alWriter.EnterNode("Customers");
        alWriter.SetValue("Customer", "ACME");
        EXPECT_THROW(alWriter.Finish(), XMLException) << "an element still open";
    }
    EXPECT_EQ(TempDir::ReadFile(alPath), "old");

    XML alWriter("Backup", "TintWarden", "1.0", "1.0", XML_TYPE_WRITE);
    alWriter.Store(alPath);
    alWriter.EnterNode("Customers");
    alWriter.SetValue("Customer", "ACME");
    alWriter.LeaveNode();
    alWriter.Finish();
    XML alReader("Backup", "", "", "", XML_TYPE_READ);
    ASSERT_TRUE(alReader.Load(alPath));
    std::string alValue;
    ASSERT_TRUE(alReader.EnterNode("Customers"));
    ASSERT_TRUE(alReader.GetValue("Customer", alValue));
    EXPECT_EQ(alValue, "ACME");
    // The new file has taken the place of the old one; nothing else lies beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(alDir.Path()), {}), 1);
}

// DropPart has to take back more than text. The open elements and the knowledge of whether the
// parent has children must also return to their state at BeginPart, otherwise the tags written
// afterwards would differ. The same group is therefore written with and without dropped parts and
// compared.
TEST(XMLWriting, ADroppedPartLeavesTheTextAsIfItWasNeverWritten)
{
    const auto Group = [](XML& rxDocument, bool axWithDropped) {
        rxDocument.EnterNode("Jobs");
        for (const char* pxName : {"one", "two"})
        {
            if (axWithDropped)
            {
                // Dropped with its elements still open.
                rxDocument.BeginPart();
                rxDocument.EnterNode("Job");
                rxDocument.EnterNode("Serie");
                rxDocument.SetValue("Name", "dropped");
                rxDocument.DropPart();
            }
            // A kept part closes what it opened before KeepPart, unlike the dropped one above.
            rxDocument.BeginPart();
            rxDocument.EnterNode("Job");
            rxDocument.SetValue("Name", pxName);
            rxDocument.LeaveNode();
            rxDocument.KeepPart();
        }
        if (axWithDropped)
        {
            // A dropped part directly before the end tag of Jobs: that tag must be laid out as if
            // it followed the last kept Job.
            rxDocument.BeginPart();
            rxDocument.SetValue("Name", "dropped last");
            rxDocument.DropPart();
        }
        rxDocument.LeaveNode();
    };
    EXPECT_EQ(Written([&](XML& rxDocument) { Group(rxDocument, true); }),
              Written([&](XML& rxDocument) { Group(rxDocument, false); }));
    // With its only child dropped, Jobs must be written in the short form, as an element that
    // never had one.
    EXPECT_EQ(Written([](XML& rxDocument) {
                  rxDocument.EnterNode("Jobs");
                  rxDocument.BeginPart();
                  rxDocument.SetValue("Job", "dropped");
                  rxDocument.DropPart();
                  rxDocument.LeaveNode();
              }),
              std::string(HEADER) + "\n  <Jobs/>\n</Document>\n");

    // KeepPart and DropPart need a part that was begun, and parts do not nest.
    XML alDocument("Jobs", "TintWarden", "1.0", "6", XML_TYPE_STREAM);
    EXPECT_THROW(alDocument.KeepPart(), XMLException);
    EXPECT_THROW(alDocument.DropPart(), XMLException);
    alDocument.BeginPart();
    EXPECT_THROW(alDocument.BeginPart(), XMLException) << "one part at a time";
}

// A part can be taken back only while none of it has gone out for good, so one of more than 300000
// bytes has to be held as a whole. The large part is written twice, first dropped and then kept,
// and the file may contain the second alone.
TEST(XMLWriteFile, APartLargerThanTheWriteBufferIsHeldUntilItIsKeptOrDropped)
{
    TempDir alDir;
    const std::string alPath = alDir / "backup.twbx";
    const std::string alLarge(300000, 'x');
    XML alWriter("Backup", "TintWarden", "1.0", "1.0", XML_TYPE_WRITE);
    alWriter.Store(alPath);
    alWriter.EnterNode("Customers");
    for (const char* pxName : {"dropped", "kept"})
    {
        alWriter.BeginPart();
        alWriter.EnterNode("Customer");
        alWriter.SetValue("Name", pxName);
        alWriter.SetValue("Note", alLarge);
        alWriter.LeaveNode();
        // Made a std::string because comparing the pointer with a literal would compare addresses.
        if (std::string(pxName) == "kept")
            alWriter.KeepPart();
        else
            alWriter.DropPart();
    }
    alWriter.LeaveNode();
    alWriter.Finish();

    XML alReader("Backup", "", "", "", XML_TYPE_READ);
    ASSERT_TRUE(alReader.Load(alPath));
    ASSERT_TRUE(alReader.EnterNode("Customers"));
    ASSERT_TRUE(alReader.EnterNode("Customer"));
    std::string alValue;
    // The first Customer in the file is already the kept one, and its Note shows that a large part
    // is written completely.
    ASSERT_TRUE(alReader.GetValue("Name", alValue));
    EXPECT_EQ(alValue, "kept");
    ASSERT_TRUE(alReader.GetValue("Note", alValue));
    EXPECT_EQ(alValue, alLarge);
    alReader.LeaveNode();
    EXPECT_FALSE(alReader.EnterNode("Customer")) << "nothing of the dropped one";
}

// The failure is told by Store, at the start, and not only by Finish after all the data has been
// produced.
TEST(XMLWriteFile, UnwritableFolderThrowsCannotWrite)
{
    XML alWriter("Backup", "", "", "", XML_TYPE_WRITE);
    try
    {
        alWriter.Store("/nonexistent-folder/backup.twbx");
        FAIL() << "no exception";
    }
    catch (const XMLException& rxError)
    {
        EXPECT_EQ(rxError.getException(), XMLException::XML_CANNOT_WRITE);
    }
}

// One input that loading must refuse, together with what the exception has to say about it.
struct HostileCase
{
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // and underscores.
    const char* pmName;
    // A std::string and not a pointer, as an input may contain zero bytes; the UTF-16 case gives
    // its length of 6 for that reason.
    std::string amText;
    // Compared with getException(); holds one of the constants of XMLException.
    int amCause;
    std::string amWords; // a part of the message
};

// Adds nothing to the gtest base. The instantiation puts its tests under Hostile/XMLSafeLoading,
// apart from the plain tests that carry the same suite name.
class XMLSafeLoading : public testing::TestWithParam<HostileCase>
{
};

// Each input goes through Load and then LoadByParts, and both must refuse it with the same cause
// and words. Load must also name the file and be left without a document.
TEST_P(XMLSafeLoading, RefusesWithSourceOffsetAndCause)
{
    TempDir alDir;
    const std::string alPath = alDir / "input.twjx";
    TempDir::WriteFile(alPath, GetParam().amText);
    XML alReader("Jobs", "", "", "", XML_TYPE_READ);
    try
    {
        alReader.Load(alPath);
        FAIL() << "accepted";
    }
    catch (const XMLException& rxError)
    {
        const std::string alMessage = rxError.what();
        EXPECT_EQ(rxError.getException(), GetParam().amCause) << alMessage;
        EXPECT_NE(alMessage.find(alPath), std::string::npos) << alMessage;
        EXPECT_NE(alMessage.find(GetParam().amWords), std::string::npos) << alMessage;
        // Lines of the passwd file that two of the cases point to start this way, so finding it
        // would mean that an external entity had been read in.
        EXPECT_EQ(alMessage.find("root:"), std::string::npos) << "no file content in the message";
    }
    EXPECT_FALSE(alReader.IsReading());
    XML alByParts("Jobs", "", "", "", XML_TYPE_READ);
    try
    {
        alByParts.LoadByParts(alPath);
        FAIL() << "accepted by parts";
    }
    catch (const XMLException& rxError)
    {
        EXPECT_EQ(rxError.getException(), GetParam().amCause) << rxError.what();
        EXPECT_NE(std::string(rxError.what()).find(GetParam().amWords), std::string::npos) << rxError.what();
    }
}

// axAttributes go into every nested start tag.
std::string Nested(int axDepth, const std::string& rxAttributes = "")
{
    std::string alText = std::string(HEADER);
    for (int i = 1; i < axDepth; ++i)
        alText += "<E" + rxAttributes + ">";
    for (int i = 1; i < axDepth; ++i)
        alText += "</E>";
    return alText + "</Document>";
}

// The offsets in the words count from the start of the file. In EntityAfterAComment the comment
// takes 22 bytes, so the entity behind it is at the header's length plus 22, and what looks like
// one inside the comment is not reported. In Latin1Bytes the bad byte follows the six bytes of
// "<A>caf". Where a text has both an entity and broken UTF-8, the encoding is told first although
// the entity stands earlier. Input that breaks off or is no XML at all counts as malformed, not as
// refused.
INSTANTIATE_TEST_SUITE_P(
    Hostile, XMLSafeLoading,
    testing::Values(
        HostileCase{"ExternalEntity",
                    "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                    "<Document name=\"Jobs\"><A>&x;</A></Document>",
                    XMLException::XML_REFUSED, "document type"},
        HostileCase{"BillionLaughs",
                    "<!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                    "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><Document name=\"Jobs\">&c;</Document>",
                    XMLException::XML_REFUSED, "at byte 0"},
        HostileCase{"DoctypeBehindAQuotedInstruction",
                    "<Document name=\"Jobs\" x=\"<?\"></Document>"
                    "<!DOCTYPE d [<!ENTITY e SYSTEM \"file:///etc/passwd?>\">]>",
                    XMLException::XML_REFUSED, "document type declarations are not accepted at byte 40"},
        HostileCase{"UndeclaredEntity", std::string(HEADER) + "<A>&x;</A></Document>", XMLException::XML_REFUSED,
                    "entity"},
        HostileCase{"Latin1Declared",
                    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Document name=\"Jobs\"/>",
                    XMLException::XML_REFUSED, "ISO-8859-1"},
        HostileCase{"Latin1Bytes", std::string(HEADER) + "<A>caf\xE9</A></Document>", XMLException::XML_REFUSED,
                    "UTF-8 at byte " + std::to_string(std::strlen(HEADER) + 6)},
        HostileCase{"Utf8FaultToldBeforeAnEarlierEntity",
                    std::string(HEADER) + "<A>&x;</A><B>caf\xE9</B></Document>", XMLException::XML_REFUSED,
                    "not valid UTF-8"},
        HostileCase{"EntityAfterAComment", std::string(HEADER) + "<!-- &x; <!DOCTYPE -->&y;</Document>",
                    XMLException::XML_REFUSED, "entity references are not accepted at byte " +
                                                   std::to_string(std::strlen(HEADER) + 22)},
        HostileCase{"Overlong", std::string(HEADER) + "<A>\xC0\xAF</A></Document>", XMLException::XML_REFUSED,
                    "UTF-8"},
        HostileCase{"Utf16", std::string("\xFF\xFE<\0D\0", 6), XMLException::XML_REFUSED, "UTF-16"},
        HostileCase{"TooDeep", Nested(65), XMLException::XML_REFUSED, "64 levels"},
        HostileCase{"TooDeepBehindQuotedBrackets", Nested(65, " a=\"/>\" b='>'"), XMLException::XML_REFUSED,
                    "64 levels"},
        HostileCase{"Truncated", std::string(HEADER) + "<Job><Customer>AC", XMLException::XML_MALFORMED,
                    "not well-formed"},
        HostileCase{"NotXML", "Customer;ACME\n", XMLException::XML_MALFORMED, "not well-formed"},
        HostileCase{"Empty", "", XMLException::XML_MALFORMED, "not well-formed"}),
    [](const testing::TestParamInfo<HostileCase>& rxInfo) { return std::string(rxInfo.param.pmName); });

// The counterpart to the refusals: what looks like an entity or a declaration is plain content
// inside comments, instructions and CDATA. In ordinary text the predefined &amp; and numeric
// character references stay allowed.
TEST(XMLSafeLoading, PassesOverCommentsCdataAndInstructions)
{
    TempDir alDir;
    TempDir::WriteFile(alDir / "passed.xml",
                       std::string(HEADER) + "<!-- &x; <!DOCTYPE d> caf\xC3\xA9 --><?pi &y; <!x?>"
                                             "<A><![CDATA[&z; <!ENTITY]]>&amp;&#233;&#xE9;</A></Document>");
    XML alReader("Jobs", "", "", "", XML_TYPE_READ);
    EXPECT_TRUE(alReader.Load(alDir / "passed.xml"));
}

// The last depth that is accepted; the refused inputs contain the same nesting with 65.
TEST(XMLSafeLoading, AcceptsSixtyFourLevels)
{
    TempDir alDir;
    TempDir::WriteFile(alDir / "deep.xml", Nested(64));
    XML alReader("Jobs", "", "", "", XML_TYPE_READ);
    EXPECT_TRUE(alReader.Load(alDir / "deep.xml"));
}

// Empty elements are at the 64th level here; they, brackets in attribute
// values and tags in comments or CDATA leave no level open.
TEST(XMLSafeLoading, CountsOnlyOpenElementsTowardsTheDepth)
{
    const std::string alLeaves = "<F/><F a=\"x>\"/><F b='/'/><!-- <G> --><![CDATA[<G>]]>";
    std::string alText = std::string(HEADER);
    // Document and 62 E elements make 63 levels, so the leaves in the innermost E reach the 64th.
    // A single leaf counted as left open would push the depth over the limit.
    for (int i = 1; i < 63; ++i)
        alText += "<E c=\"/>\">" + alLeaves;
    // The leaves are repeated after each end tag, so the way back up is counted as well as the way
    // down.
    for (int i = 1; i < 63; ++i)
        alText += "</E>" + alLeaves;
    TempDir alDir;
    TempDir::WriteFile(alDir / "leaves.xml", alText + "</Document>");
    XML alReader("Jobs", "", "", "", XML_TYPE_READ);
    EXPECT_TRUE(alReader.Load(alDir / "leaves.xml"));
}

TEST(XMLSafeLoading, RefusesDirectoriesMissingAndHugeFilesBeforeReading)
{
    TempDir alDir;
    const std::string alHuge = alDir / "huge.twjx";
    // The comma expression creates the file first, since resize_file needs an existing one, and
    // then yields its path. The size is one byte above the limit.
    std::filesystem::resize_file((TempDir::WriteFile(alHuge, ""), alHuge), XMLSafeLoader::MAX_SIZE + 1);
    // The cause is cast to int so that the pair has the type int for it, to which the other
    // entries convert. Size is a matter of refusal, while a folder or a missing file cannot be
    // read.
    for (auto [rlPath, alCause] : {std::pair{alDir.Path().string(), int(XMLException::XML_CANNOT_READ)},
                                   {alDir / "missing.twjx", int(XMLException::XML_CANNOT_READ)},
                                   {alHuge, int(XMLException::XML_REFUSED)}})
    {
        XML alReader("Jobs", "", "", "", XML_TYPE_READ);
        try
        {
            alReader.Load(rlPath);
            // Does not leave the test, so the remaining paths are still tried.
            ADD_FAILURE() << rlPath;
        }
        catch (const XMLException& rxError)
        {
            EXPECT_EQ(rxError.getException(), alCause) << rxError.what();
            EXPECT_NE(std::string(rxError.what()).find(rlPath), std::string::npos);
        }
    }
}
