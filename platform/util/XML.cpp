#include "platform/util/XML.h"

#include "platform/base/AtomicFile.h"
#include "platform/util/XMLException.h"
#include "platform/util/XMLSafeLoader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <future>
#include <istream>
#include <optional>
#include <iterator>
#include <ostream>
#include <cstring>
#include <string_view>
#include <system_error>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
const char* const ROOT = "Document";
constexpr std::size_t FLUSH_SIZE = 1 << 16;

// Appends one code point as UTF-8.
void AppendCode(std::string& rxOut, unsigned long axCode)
{
    if (axCode < 0x80)
        rxOut += static_cast<char>(axCode);
    else if (axCode < 0x800)
    {
        rxOut += static_cast<char>(0xC0 | (axCode >> 6));
        rxOut += static_cast<char>(0x80 | (axCode & 0x3F));
    }
    else if (axCode < 0x10000)
    {
        rxOut += static_cast<char>(0xE0 | (axCode >> 12));
        rxOut += static_cast<char>(0x80 | ((axCode >> 6) & 0x3F));
        rxOut += static_cast<char>(0x80 | (axCode & 0x3F));
    }
    else
    {
        rxOut += static_cast<char>(0xF0 | (axCode >> 18));
        rxOut += static_cast<char>(0x80 | ((axCode >> 12) & 0x3F));
        rxOut += static_cast<char>(0x80 | ((axCode >> 6) & 0x3F));
        rxOut += static_cast<char>(0x80 | (axCode & 0x3F));
    }
}

// The code point at i, moving past it; a byte that does not start a
// well-formed sequence gives U+FFFD.
unsigned long NextCode(const std::string& rxText, std::size_t& i)
{
    unsigned long alCode;
    return XMLSafeLoader::NextUtf8(rxText, i, alCode) ? alCode : 0xFFFD;
}

// Text as XML carries it; what XML cannot carry becomes U+FFFD.
void AppendEscaped(std::string& rxOut, const std::string& rxText, bool axAttribute)
{
    for (std::size_t i = 0; i < rxText.size();)
    {
        const unsigned long alCode = NextCode(rxText, i);
        switch (alCode)
        {
        case '&': rxOut += "&amp;"; continue;
        case '<': rxOut += "&lt;"; continue;
        case '>': rxOut += "&gt;"; continue;
        case '\r': rxOut += "&#13;"; continue;
        case '"':
            rxOut += axAttribute ? "&quot;" : "\"";
            continue;
        case '\t':
        case '\n':
            if (axAttribute)
                rxOut += alCode == '\t' ? "&#9;" : "&#10;";
            else
                rxOut += static_cast<char>(alCode);
            continue;
        default: break;
        }
        if (alCode < 0x20 || alCode == 0xFFFE || alCode == 0xFFFF)
            AppendCode(rxOut, 0xFFFD);
        else
            AppendCode(rxOut, alCode);
    }
}

// A read document keeps an element's leading text as its value.
constexpr XMLSafeLoader::TextNodes cgTextNodes = XMLSafeLoader::TextNodes::eInElement;

std::string TextOf(const pugi::xml_node& rxNode)
{
    std::string alText = rxNode.value();
    for (pugi::xml_node alChild = rxNode.first_child(); alChild; alChild = alChild.next_sibling())
        if (alChild.type() == pugi::node_pcdata || alChild.type() == pugi::node_cdata)
            alText += alChild.value();
    return alText;
}

// A part's document holds one element and nothing else.
bool IsOneElement(const pugi::xml_node& rxFirst)
{
    return rxFirst.type() == pugi::node_element && !rxFirst.next_sibling();
}

// Names compared without measuring either first: most differ at once.
bool SameText(const char* pxA, const char* pxB)
{
    return pxA[0] == pxB[0] && std::strcmp(pxA, pxB) == 0;
}

bool SameName(pugi::xml_node axNode, const std::string& rxName)
{
    return SameText(axNode.name(), rxName.c_str());
}

pugi::xml_node NextElement(pugi::xml_node axNode)
{
    while (axNode && axNode.type() != pugi::node_element)
        axNode = axNode.next_sibling();
    return axNode;
}

// The start of the temporary files of a store of rxPath on this host; the
// process id and a random part follow.
std::string TempPrefix(const std::string& rxPath)
{
    char alHost[256] = {};
    if (::gethostname(alHost, sizeof alHost - 1) != 0)
        alHost[0] = 0;
    return rxPath + ".tmp-" + alHost + "-";
}
} // namespace

class XML::Impl
{
public:
    struct WriteLevel
    {
        std::string amName;
        bool amOpenTag = true;     // "<name" written, neither ">" nor "/>" yet
        bool amElementChild = false; // a child started on its own line
    };
    static constexpr std::size_t npos = std::string::npos;
    // A name as the document holds it, which lives as long as the level.
    struct Taken
    {
        const char* pmName;
        std::size_t amTimes;
        // How often it stands there, while that is counted.
        std::size_t amThere = 0;
    };
    struct ReadLevel
    {
        pugi::xml_node amElement;
        pugi::xml_node amNext; // the first child not passed yet
        // Read by parts: the children are the parts from amNextPart up to
        // amPartsEnd, or they are of a part whose text starts at amPartBase
        // in the file; npos when neither.
        std::size_t amNextPart = npos;
        std::size_t amPartsEnd = 0;
        std::size_t amPartBase = npos;
        // The names of the children read, each with how often.
        std::vector<Taken> amTaken{};
    };
    struct Found
    {
        pugi::xml_node amNode;
        std::size_t amPart = npos; // the part it is, if one
    };
    // Where a stretch of the text without its parts starts, there and in the file.
    struct Gap
    {
        std::size_t amInRest;
        std::size_t amInFile;
    };

    std::string amDocumentName, amApplicationName, amApplicationVersion, amDocumentVersion;
    XMLType amType;

    // Writing.
    bool amWriting = false;
    bool amIndent = true;
    std::string amOut;
    std::vector<WriteLevel> amWriteLevels;
    // A part that may still be taken back: where it starts in amOut, and
    // the open elements as they were there. It stays in amOut until then.
    struct HeldPart
    {
        std::size_t amStart;
        std::vector<WriteLevel> amLevels;
    };
    std::optional<HeldPart> amPart;
    std::string amTargetPath, amTempPath;
    std::FILE* pmFile = nullptr;

    // Reading. A file's text, which the document's strings point into.
    std::string amText;
    pugi::xml_document amDocument;
    bool amReading = false;
    std::vector<ReadLevel> amReadLevels;
    // The lists of names of levels left, kept for the levels entered next.
    std::vector<std::vector<Taken>> amSpareTaken;
    unsigned long long amReadPos = 0;
    std::string amLoadedApplication, amLoadedApplicationVersion, amLoadedDocumentVersion;

    // A part parsed on its own: its document points into its text.
    struct ParsedPart
    {
        pugi::xml_document amDocument;
        std::string amText;
    };

    // Reading by parts: the file; amDocument holds its text without the
    // parts, and the one part parsed last is held apart. The root's children
    // that hold parts, each with its parts' range. While the document is
    // read, the part after the one parsed last is parsed beside the reading.
    std::string amSource;
    std::unique_ptr<XMLSafeLoader::CheckedFile> pmParts;
    std::vector<Gap> amGaps;
    std::vector<std::pair<pugi::xml_node, std::pair<std::size_t, std::size_t>>> amPartParents;
    mutable std::unique_ptr<ParsedPart> pmPart = std::make_unique<ParsedPart>();
    mutable std::size_t amParsedPart = npos;
    mutable std::future<std::unique_ptr<ParsedPart>> amComing;
    mutable std::size_t amComingPart = npos;

    [[noreturn]] void Misuse(const std::string& rxWhat) const
    {
        throw XMLException(XMLException::XML_MISUSE, "XML document \"" + amDocumentName + "\": " + rxWhat);
    }

    void BeginWriting()
    {
        amWriting = true;
        amOut = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<";
        amOut += ROOT;
        auto Attribute = [this](const char* pxName, const std::string& rxValue) {
            amOut += ' ';
            amOut += pxName;
            amOut += "=\"";
            AppendEscaped(amOut, rxValue, true);
            amOut += '"';
        };
        Attribute("name", amDocumentName);
        Attribute("application", amApplicationName);
        Attribute("applicationVersion", amApplicationVersion);
        Attribute("version", amDocumentVersion);
        amWriteLevels.push_back({ROOT});
    }

    void EnsureWriting()
    {
        if (amReading)
            Misuse("written while it is read");
        if (amType == XML_TYPE_READ)
            Misuse("a reading document cannot be written");
        if (!amWriting)
        {
            if (amType == XML_TYPE_WRITE)
                Misuse("written before Store named its file");
            BeginWriting();
        }
        if (amWriteLevels.empty())
            Misuse("written after it was finished");
    }

    // Closes the parent's open tag and starts a new child line.
    void StartChild()
    {
        WriteLevel& rlParent = amWriteLevels.back();
        if (rlParent.amOpenTag)
        {
            amOut += '>';
            rlParent.amOpenTag = false;
        }
        if (amIndent)
        {
            amOut += '\n';
            amOut.append(2 * amWriteLevels.size(), ' ');
            rlParent.amElementChild = true;
        }
    }

    void CloseLevel()
    {
        WriteLevel alLevel = amWriteLevels.back();
        amWriteLevels.pop_back();
        if (alLevel.amOpenTag)
            amOut += "/>";
        else
        {
            if (alLevel.amElementChild && amIndent)
            {
                amOut += '\n';
                amOut.append(2 * amWriteLevels.size(), ' ');
            }
            amOut += "</" + alLevel.amName + ">";
        }
        FlushIfLarge();
    }

    void FlushIfLarge(bool axAlways = false)
    {
        if (!pmFile || amPart || (!axAlways && amOut.size() < FLUSH_SIZE))
            return;
        if (std::fwrite(amOut.data(), 1, amOut.size(), pmFile) != amOut.size())
            Fail("the file cannot be written");
        amOut.clear();
    }

    // Closes the root; the whole text is in amOut (type 0) or the file.
    void CloseDocument()
    {
        if (!amWriting)
            BeginWriting();
        else if (amWriteLevels.empty())
            return; // already closed: a stream document may be stored again
        if (amWriteLevels.size() != 1)
            Misuse("stored with elements still open");
        CloseLevel();
        amOut += '\n';
    }

    [[noreturn]] void Fail(const std::string& rxWhat)
    {
        const std::string alPath = amTargetPath;
        DropTemp();
        throw XMLException(XMLException::XML_CANNOT_WRITE, alPath + ": " + rxWhat);
    }

    void DropTemp()
    {
        if (pmFile)
        {
            std::fclose(pmFile);
            pmFile = nullptr;
        }
        if (!amTempPath.empty())
        {
            ::unlink(amTempPath.c_str());
            amTempPath.clear();
        }
    }

    // pxLoad fills amDocument; the one before is gone by then.
    template <class X>
    bool TakeLoaded(X pxLoad)
    {
        if (amType == XML_TYPE_WRITE)
            Misuse("a writing document cannot be loaded");
        if (amWriting)
            Misuse("loaded while it is written");
        amReading = false;
        amReadLevels.clear();
        amReadPos = 0;
        amDocument.reset();
        DropParts();
        pxLoad();
        const pugi::xml_node alRoot = amDocument.document_element();
        if (std::string(alRoot.name()) != ROOT || amDocumentName != alRoot.attribute("name").value())
        {
            amDocument.reset();
            amText = std::string();
            DropParts();
            return false;
        }
        amLoadedApplication = alRoot.attribute("application").value();
        amLoadedApplicationVersion = alRoot.attribute("applicationVersion").value();
        amLoadedDocumentVersion = alRoot.attribute("version").value();
        amReading = true;
        amReadLevels.push_back({alRoot, alRoot.first_child()});
        return true;
    }

    void EnsureReading() const
    {
        if (!amReading)
            Misuse("read before it was loaded");
    }

    void DropParts()
    {
        DropComing();
        pmParts.reset();
        amGaps.clear();
        amPartParents.clear();
        pmPart = std::make_unique<ParsedPart>();
        amParsedPart = npos;
    }

    // Waits for the part parsed beside the reading, and drops it.
    void DropComing() const
    {
        if (amComing.valid())
            amComing.wait();
        amComing = {};
        amComingPart = npos;
    }

    // The part's element, parsed unless it is the one parsed last. A fault
    // of the part is told when it is asked for, as if it were parsed then.
    pugi::xml_node Part(std::size_t axPart) const
    {
        if (amParsedPart != axPart)
        {
            amParsedPart = npos;
            if (amComingPart == axPart)
            {
                amComingPart = npos;
                pmPart = amComing.get();
            }
            else
            {
                DropComing();
                ParseAt(axPart, *pmPart);
            }
            amParsedPart = axPart;
            const std::size_t alNext = axPart + 1;
            if (amReading && alNext < pmParts->Elements().size())
                try
                {
                    amComing = std::async(std::launch::async, [this, alNext] {
                        auto plParsed = std::make_unique<ParsedPart>();
                        ParseAt(alNext, *plParsed);
                        return plParsed;
                    });
                    amComingPart = alNext;
                }
                catch (const std::system_error&)
                {
                    // No thread to be had: the next part is parsed when it is asked for.
                }
        }
        return pmPart->amDocument.first_child();
    }

    // Reads the part from the file and parses it; touches nothing else.
    void ParseAt(std::size_t axPart, ParsedPart& rxInto) const
    {
        const XMLSafeLoader::CheckedFile::Element& rlPart = pmParts->Elements()[axPart];
        pmParts->Copy(rlPart.amBegin, rlPart.amEnd, rxInto.amText);
        XMLSafeLoader::ParseChecked(rxInto.amDocument, rxInto.amText, amSource, cgTextNodes, true);
    }

    // Loads the file by parts; false when it must be loaded whole to be
    // judged (the loader refuses it, or it does not parse part by part).
    bool LoadParts(const std::string& rxPath)
    {
        try
        {
            amSource = rxPath;
            // Each part must be one element, and all of them are parsed
            // before any is read: a fault anywhere refuses the file. A part
            // is parsed while the check still holds its text; one whose end
            // moved after (or that was not held) is parsed below.
            struct Parsed
            {
                std::size_t amSize = npos; // of the text parsed
                bool amOneElement = false;
            };
            std::vector<Parsed> alParsed;
            pmParts = std::make_unique<XMLSafeLoader::CheckedFile>(
                rxPath, 3, [&](std::size_t axPart, std::string_view axText) {
                    amParsedPart = npos;
                    pmPart->amText.assign(axText);
                    XMLSafeLoader::ParseChecked(pmPart->amDocument, pmPart->amText, amSource, cgTextNodes, true);
                    amParsedPart = axPart;
                    alParsed.resize(std::max(alParsed.size(), axPart + 1));
                    alParsed[axPart] = {axText.size(), IsOneElement(pmPart->amDocument.first_child())};
                });
            const auto& rlParts = pmParts->Elements();
            if (pmParts->TooDeep())
                return false;
            amText.clear();
            std::string alGap;
            std::size_t alFrom = 0;
            for (const auto& rlPart : rlParts)
            {
                if (rlPart.amEnd == npos || rlPart.amBegin < alFrom)
                    return false;
                amGaps.push_back({amText.size(), alFrom});
                pmParts->Copy(alFrom, rlPart.amBegin, alGap);
                amText += alGap;
                alFrom = rlPart.amEnd;
            }
            amGaps.push_back({amText.size(), alFrom});
            pmParts->Copy(alFrom, pmParts->Size(), alGap);
            amText += alGap;
            XMLSafeLoader::ParseChecked(amDocument, amText, rxPath, cgTextNodes, false);
            for (std::size_t k = 0; k < rlParts.size(); ++k)
            {
                if (k < alParsed.size() && alParsed[k].amSize == rlParts[k].amEnd - rlParts[k].amBegin)
                {
                    if (!alParsed[k].amOneElement)
                        return false;
                    continue;
                }
                if (amParsedPart == k)
                    amParsedPart = npos;
                if (!IsOneElement(Part(k)))
                    return false;
            }
            std::size_t alParent = 0, k = 0;
            for (pugi::xml_node alNode = NextElement(amDocument.document_element().first_child()); alNode;
                 alNode = NextElement(alNode.next_sibling()), ++alParent)
            {
                const std::size_t alFirst = k;
                while (k < rlParts.size() && rlParts[k].amParent == alParent)
                    ++k;
                if (k > alFirst)
                    amPartParents.push_back({alNode, {alFirst, k}});
            }
            return k == rlParts.size();
        }
        catch (const XMLException&)
        {
            return false;
        }
    }

    // The offset in the file of an offset in the text without the parts.
    std::size_t InFile(std::size_t axInRest) const
    {
        if (amGaps.empty())
            return axInRest;
        auto plGap = std::upper_bound(amGaps.begin(), amGaps.end(), axInRest,
                                      [](std::size_t axAt, const Gap& rxGap) { return axAt < rxGap.amInRest; });
        --plGap;
        return plGap->amInFile + (axInRest - plGap->amInRest);
    }

    // The next unread child of that name; empty when none follows.
    Found Find(const std::string& rxName) const
    {
        const ReadLevel& rlLevel = amReadLevels.back();
        if (rlLevel.amNextPart != npos)
        {
            for (std::size_t k = rlLevel.amNextPart; k < rlLevel.amPartsEnd; ++k)
                if (const pugi::xml_node alPart = Part(k); SameName(alPart, rxName))
                    return {alPart, k};
            return {};
        }
        for (pugi::xml_node alNode = NextElement(rlLevel.amNext); alNode; alNode = NextElement(alNode.next_sibling()))
            if (SameName(alNode, rxName))
                return {alNode};
        return {};
    }

    // The next unread child, of any name; empty when none follows.
    pugi::xml_node Next() const
    {
        const ReadLevel& rlLevel = amReadLevels.back();
        if (rlLevel.amNextPart != npos)
            return rlLevel.amNextPart < rlLevel.amPartsEnd ? Part(rlLevel.amNextPart) : pugi::xml_node();
        return NextElement(rlLevel.amNext);
    }

    void Consume(const Found& rxFound)
    {
        ReadLevel& rlLevel = amReadLevels.back();
        const auto alOwn = static_cast<std::size_t>(rxFound.amNode.offset_debug());
        std::size_t alOffset;
        if (rxFound.amPart != npos)
        {
            rlLevel.amNextPart = rxFound.amPart + 1;
            alOffset = pmParts->Elements()[rxFound.amPart].amBegin + alOwn;
        }
        else
        {
            rlLevel.amNext = rxFound.amNode.next_sibling();
            alOffset = rlLevel.amPartBase != npos ? rlLevel.amPartBase + alOwn : InFile(alOwn);
            const char* plName = rxFound.amNode.name();
            auto plTaken = std::find_if(rlLevel.amTaken.begin(), rlLevel.amTaken.end(),
                                        [plName](const Taken& rxTaken) { return SameText(rxTaken.pmName, plName); });
            if (plTaken == rlLevel.amTaken.end())
                rlLevel.amTaken.push_back({plName, 1});
            else
                ++plTaken->amTimes;
        }
        if (alOffset > amReadPos)
            amReadPos = alOffset;
    }

    // A single element is there once: a child of a name read once that
    // stands there again would otherwise go unseen. (Lists and the names
    // read more than once end where their reader ends them.)
    // The children are passed once, however many names were read once.
    void RequireSinglesOnce()
    {
        ReadLevel& rlLevel = amReadLevels.back();
        bool alAnySingle = false;
        for (Taken& rlTaken : rlLevel.amTaken)
        {
            rlTaken.amThere = 0;
            alAnySingle = alAnySingle || rlTaken.amTimes == 1;
        }
        if (!alAnySingle)
            return;
        for (pugi::xml_node alNode = rlLevel.amElement.first_child(); alNode; alNode = alNode.next_sibling())
        {
            if (alNode.type() != pugi::node_element)
                continue;
            const char* plName = alNode.name();
            for (Taken& rlTaken : rlLevel.amTaken)
                if (rlTaken.amTimes == 1 && SameText(rlTaken.pmName, plName))
                {
                    ++rlTaken.amThere;
                    break;
                }
        }
        for (const Taken& rlTaken : rlLevel.amTaken)
            if (rlTaken.amTimes == 1 && rlTaken.amThere > 1)
                throw XMLException(XMLException::XML_REFUSED, CurrentPath() + rlTaken.pmName + ": given " +
                                                                  std::to_string(rlTaken.amThere) + " times, read once");
    }

    // A level entered, its list of names taken from those kept.
    void PushLevel(ReadLevel axLevel)
    {
        if (!amSpareTaken.empty())
        {
            axLevel.amTaken = std::move(amSpareTaken.back());
            amSpareTaken.pop_back();
            axLevel.amTaken.clear();
        }
        amReadLevels.push_back(std::move(axLevel));
    }

    void PopLevel()
    {
        amSpareTaken.push_back(std::move(amReadLevels.back().amTaken));
        amReadLevels.pop_back();
    }

    std::string CurrentPath() const
    {
        std::string alPath;
        for (const auto& rlLevel : amReadLevels)
            alPath += std::string(rlLevel.amElement.name()) + "/";
        return alPath;
    }

    // The level of a child entered.
    ReadLevel LevelOf(const Found& rxFound) const
    {
        ReadLevel alLevel{rxFound.amNode, rxFound.amNode.first_child()};
        if (rxFound.amPart != npos)
            alLevel.amPartBase = pmParts->Elements()[rxFound.amPart].amBegin;
        else
            alLevel.amPartBase = amReadLevels.back().amPartBase;
        for (const auto& [rlParent, rlRange] : amPartParents)
            if (rlParent == rxFound.amNode)
                std::tie(alLevel.amNextPart, alLevel.amPartsEnd) = rlRange;
        return alLevel;
    }
};

XML::XML(const std::string& rxDocumentName, const std::string& rxApplicationName,
         const std::string& rxApplicationVersion, const std::string& rxDocumentVersion, XMLType axType)
    : pmImpl(std::make_unique<Impl>())
{
    pmImpl->amDocumentName = rxDocumentName;
    pmImpl->amApplicationName = rxApplicationName;
    pmImpl->amApplicationVersion = rxApplicationVersion;
    pmImpl->amDocumentVersion = rxDocumentVersion;
    pmImpl->amType = axType;
}

XML::~XML()
{
    pmImpl->DropTemp();
}

XMLType XML::GetType() const
{
    return pmImpl->amType;
}

const std::string& XML::GetDocumentName() const
{
    return pmImpl->amDocumentName;
}

bool XML::Load(const std::string& rxPath)
{
    Impl& rlImpl = *pmImpl;
    return rlImpl.TakeLoaded([&] {
        XMLSafeLoader::LoadFileInPlace(rlImpl.amDocument, rlImpl.amText, rxPath, nullptr, cgTextNodes);
    });
}

bool XML::LoadByParts(const std::string& rxPath)
{
    Impl& rlImpl = *pmImpl;
    return rlImpl.TakeLoaded([&] {
        if (rlImpl.LoadParts(rxPath))
            return;
        // Loaded whole, it is refused as Load refuses it.
        rlImpl.DropParts();
        rlImpl.amDocument.reset();
        XMLSafeLoader::LoadFileInPlace(rlImpl.amDocument, rlImpl.amText, rxPath, nullptr, cgTextNodes);
    });
}

bool XML::Load(std::istream& rxIn, const std::string& rxSource)
{
    std::string alBytes;
    char alBlock[1 << 16];
    while (rxIn.read(alBlock, sizeof alBlock) || rxIn.gcount() > 0)
    {
        alBytes.append(alBlock, static_cast<std::size_t>(rxIn.gcount()));
        if (alBytes.size() > XMLSafeLoader::MAX_SIZE)
            throw XMLException(XMLException::XML_REFUSED, rxSource + ": larger than 1 GiB");
    }
    if (rxIn.bad())
        throw XMLException(XMLException::XML_CANNOT_READ, rxSource + ": the stream cannot be read");
    Impl& rlImpl = *pmImpl;
    return rlImpl.TakeLoaded([&] {
        rlImpl.amText = std::move(alBytes);
        XMLSafeLoader::LoadInPlace(rlImpl.amDocument, rlImpl.amText, rxSource, cgTextNodes);
    });
}

const std::string& XML::GetLoadedApplicationName() const
{
    return pmImpl->amLoadedApplication;
}

const std::string& XML::GetLoadedApplicationVersion() const
{
    return pmImpl->amLoadedApplicationVersion;
}

const std::string& XML::GetLoadedDocumentVersion() const
{
    return pmImpl->amLoadedDocumentVersion;
}

bool XML::IsReading() const
{
    return pmImpl->amReading;
}

void XML::Store(const std::string& rxPath)
{
    Impl& rlImpl = *pmImpl;
    if (rlImpl.amType == XML_TYPE_READ || rlImpl.amReading)
        rlImpl.Misuse("a reading document cannot be stored");
    if (rlImpl.amType == XML_TYPE_STREAM)
    {
        rlImpl.amTargetPath = rxPath;
        rlImpl.CloseDocument();
        if (!AtomicFile::Write(rxPath, rlImpl.amOut))
            throw XMLException(XMLException::XML_CANNOT_WRITE, rxPath + ": the file cannot be written");
        return;
    }
    if (rlImpl.amWriting)
        rlImpl.Misuse("stored twice");
    rlImpl.amTargetPath = rxPath;
    std::string alTemplate = TempPrefix(rxPath) + std::to_string(::getpid()) + "-XXXXXX";
    const int alFd = ::mkstemp(alTemplate.data());
    if (alFd < 0)
        throw XMLException(XMLException::XML_CANNOT_WRITE, rxPath + ": the file cannot be created");
    rlImpl.amTempPath = alTemplate;
    rlImpl.pmFile = ::fdopen(alFd, "wb");
    if (!rlImpl.pmFile)
    {
        ::close(alFd);
        rlImpl.Fail("the file cannot be created");
    }
    rlImpl.BeginWriting();
}

void XML::RemoveStaleTempFiles(const std::string& rxPath)
{
    const std::filesystem::path alTarget(rxPath);
    const std::string alPrefix = alTarget.filename().string() + TempPrefix("");
    std::error_code alError;
    std::filesystem::path alFolder = alTarget.parent_path();
    if (alFolder.empty())
        alFolder = ".";
    for (std::filesystem::directory_iterator alEntry(alFolder, alError), alEnd; !alError && alEntry != alEnd;
         alEntry.increment(alError))
    {
        const std::string alName = alEntry->path().filename().string();
        if (alName.compare(0, alPrefix.size(), alPrefix) != 0)
            continue;
        // "<pid>-XXXXXX" after the prefix.
        const std::string alRest = alName.substr(alPrefix.size());
        long long alPid = 0;
        const auto [plEnd, alParsed] = std::from_chars(alRest.data(), alRest.data() + alRest.size(), alPid);
        if (alParsed != std::errc() || alPid <= 0 || plEnd == alRest.data() + alRest.size() || *plEnd != '-'
            || alRest.size() - (plEnd - alRest.data()) != 7)
            continue;
        if (::kill(pid_t(alPid), 0) == 0 || errno != ESRCH)
            continue;
        std::error_code alIgnored;
        std::filesystem::remove(alEntry->path(), alIgnored);
    }
}

void XML::Store(std::ostream& rxOut)
{
    Impl& rlImpl = *pmImpl;
    if (rlImpl.amType != XML_TYPE_STREAM || rlImpl.amReading)
        rlImpl.Misuse("only a stream document is stored to a stream");
    rlImpl.CloseDocument();
    rxOut << rlImpl.amOut;
    if (!rxOut)
        throw XMLException(XMLException::XML_CANNOT_WRITE, "stream: the document cannot be written");
}

void XML::Finish()
{
    Impl& rlImpl = *pmImpl;
    if (rlImpl.amType != XML_TYPE_WRITE || !rlImpl.pmFile)
        rlImpl.Misuse("only a stored writing document can be finished");
    rlImpl.CloseDocument();
    rlImpl.FlushIfLarge(true);
    if (std::fflush(rlImpl.pmFile) != 0 || ::fsync(::fileno(rlImpl.pmFile)) != 0)
        rlImpl.Fail("the file cannot be written");
    std::FILE* plFile = rlImpl.pmFile;
    rlImpl.pmFile = nullptr;
    if (std::fclose(plFile) != 0)
        rlImpl.Fail("the file cannot be written");
    if (std::rename(rlImpl.amTempPath.c_str(), rlImpl.amTargetPath.c_str()) != 0)
        rlImpl.Fail("the file cannot be replaced");
    rlImpl.amTempPath.clear();
}

void XML::Discard()
{
    pmImpl->DropTemp();
    pmImpl->amWriteLevels.clear();
    pmImpl->amPart.reset();
}

void XML::BeginPart()
{
    Impl& rlImpl = *pmImpl;
    if (rlImpl.amReading)
        rlImpl.Misuse("a part of a reading document");
    if (rlImpl.amPart)
        rlImpl.Misuse("a part begun inside a part");
    rlImpl.EnsureWriting();
    rlImpl.amPart = Impl::HeldPart{rlImpl.amOut.size(), rlImpl.amWriteLevels};
}

void XML::KeepPart()
{
    Impl& rlImpl = *pmImpl;
    if (!rlImpl.amPart)
        rlImpl.Misuse("no part to keep");
    rlImpl.amPart.reset();
    rlImpl.FlushIfLarge();
}

void XML::DropPart()
{
    Impl& rlImpl = *pmImpl;
    if (!rlImpl.amPart)
        rlImpl.Misuse("no part to drop");
    rlImpl.amOut.resize(rlImpl.amPart->amStart);
    rlImpl.amWriteLevels = std::move(rlImpl.amPart->amLevels);
    rlImpl.amPart.reset();
}

bool XML::EnterNode(const std::string& rxName)
{
    Impl& rlImpl = *pmImpl;
    if (rlImpl.amReading)
    {
        const Impl::Found alFound = rlImpl.Find(rxName);
        if (!alFound.amNode)
            return false;
        rlImpl.Consume(alFound);
        rlImpl.PushLevel(rlImpl.LevelOf(alFound));
        return true;
    }
    rlImpl.EnsureWriting();
    rlImpl.StartChild();
    rlImpl.amOut += '<' + rxName;
    rlImpl.amWriteLevels.push_back({rxName});
    return true;
}

void XML::LeaveNode()
{
    Impl& rlImpl = *pmImpl;
    if (rlImpl.amReading)
    {
        if (rlImpl.amReadLevels.size() <= 1)
            rlImpl.Misuse("left the root element");
        // A refused element is left all the same: reading goes on after it.
        try
        {
            rlImpl.RequireSinglesOnce();
        }
        catch (...)
        {
            rlImpl.PopLevel();
            throw;
        }
        rlImpl.PopLevel();
        return;
    }
    if (rlImpl.amWriteLevels.size() <= 1)
        rlImpl.Misuse("left the root element");
    rlImpl.CloseLevel();
}

bool XML::IsNodeAvailable(const std::string& rxName) const
{
    const Impl& rlImpl = *pmImpl;
    if (!rlImpl.amReading)
        return rlImpl.amType != XML_TYPE_READ;
    const pugi::xml_node alNode = rlImpl.Next();
    return alNode && SameName(alNode, rxName);
}

void XML::SetValue(const std::string& rxName, const std::string& rxText)
{
    Impl& rlImpl = *pmImpl;
    rlImpl.EnsureWriting();
    rlImpl.StartChild();
    rlImpl.amOut += '<' + rxName;
    if (rxText.empty())
        rlImpl.amOut += "/>";
    else
    {
        rlImpl.amOut += '>';
        AppendEscaped(rlImpl.amOut, rxText, false);
        rlImpl.amOut += "</" + rxName + ">";
    }
}

bool XML::GetValue(const std::string& rxName, std::string& rxText)
{
    Impl& rlImpl = *pmImpl;
    rlImpl.EnsureReading();
    const Impl::Found alFound = rlImpl.Find(rxName);
    if (!alFound.amNode)
        return false;
    rlImpl.Consume(alFound);
    rxText = TextOf(alFound.amNode);
    return true;
}

std::string XML::GetCurrentPath() const
{
    std::string alPath;
    if (pmImpl->amReading)
        for (const auto& rlLevel : pmImpl->amReadLevels)
            alPath += std::string(rlLevel.amElement.name()) + "/";
    else if (pmImpl->amWriting)
        for (const auto& rlLevel : pmImpl->amWriteLevels)
            alPath += rlLevel.amName + "/";
    else
        alPath = std::string(ROOT) + "/";
    return alPath;
}

unsigned long long XML::GetReadPos() const
{
    return pmImpl->amReadPos;
}

void XML::DisableIntend()
{
    pmImpl->amIndent = false;
}

void XML::EnableIntend()
{
    pmImpl->amIndent = true;
}
