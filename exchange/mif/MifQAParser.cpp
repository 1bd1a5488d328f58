/*
 * Reads a Mif text into customers, substrates, standards and samples that the parser owns and
 * links by plain pointers. Read brings the file to UTF-8 and gives its lines to one reader per
 * section; the shared buffer carries the header that stopped one reader to the next test. A
 * section reader makes a new record the current one, and Dispatch finds the handler that writes a
 * key line into it. Order matters: a sample needs a current standard, and its substrate must have
 * been read before. A misplaced sample, an overlong line or text that cannot be kept ends the read
 * with READ_ERROR.
 */
#include "exchange/mif/MifQAParser.h"

#include "platform/base/LogFile.h"
#include "platform/base/RegularFile.h"
#include "platform/base/NumberText.h"
#include "platform/base/StoredText.h"
#include "platform/base/String.h"
#include "platform/objdb/THBuilder.h"
#include "platform/util/XMLSafeLoader.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace
{
const std::string cgFileInfo = "[FILE INFO]";
const std::string cgColorant = "[COLORANT]";
const std::string cgCustomer = "[CUSTOMER]";
const std::string cgStandard = "[STANDARD]";
const std::string cgSample = "[SAMPLE]";
const std::string cgMeasurement = "[MEASUREMENT]";
const std::string cgSubstrate = "[SUBSTRATE]";

// In percent, both bounds included: 1000 is accepted, while 1000.5 makes StoreValue mark the row
// as unusable.
constexpr double cgLowestReflectance = -100.0;
constexpr double cgHighestReflectance = 1000.0;

void Log(const std::string& rxText)
{
    LogFile::Instance().Write(rxText, "");
}

// Strict on purpose, since Read takes a failure as the sign of a Windows-1252 text. E2 82 AC
// passes: the lead byte gives 2, the next byte makes it 0x82 and the last one 0x20AC.
bool IsValidUtf8(const std::string& rxBytes)
{
    const auto* plByte = reinterpret_cast<const unsigned char*>(rxBytes.data());
    const auto* plEnd = plByte + rxBytes.size();
    while (plByte < plEnd)
    {
        const unsigned char alLead = *plByte++;
        if (alLead < 0x80)
            continue;
        int alFollowing = 0;
        uint32_t alCode = 0;
        if (alLead >= 0xC2 && alLead <= 0xDF)
            alFollowing = 1, alCode = alLead & 0x1F;
        else if (alLead >= 0xE0 && alLead <= 0xEF)
            alFollowing = 2, alCode = alLead & 0x0F;
        else if (alLead >= 0xF0 && alLead <= 0xF4)
            alFollowing = 3, alCode = alLead & 0x07;
        else
            return false;
        // Tested before the loop, so that a sequence cut off at the end of the text is not read
        // past it.
        if (plEnd - plByte < alFollowing)
            return false;
        for (int i = 0; i < alFollowing; ++i)
        {
            if ((plByte[i] & 0xC0) != 0x80)
                return false;
            alCode = (alCode << 6) | (plByte[i] & 0x3F);
        }
        plByte += alFollowing;
        // Indexed by the number of following bytes: the smallest code that needs such a length. E0
        // 80 80 has well-formed bytes but gives 0, below 0x800, and is refused as overlong.
        // Surrogates and codes above 0x10FFFF are no characters either.
        const uint32_t alSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (alCode < alSmallest[alFollowing] || alCode > 0x10FFFF || (alCode >= 0xD800 && alCode <= 0xDFFF))
            return false;
    }
    return true;
}

// The value of a key line: the text after its first "=".
std::string ValueOf(const std::string& rxLine)
{
    return rxLine.substr(rxLine.find('=') + 1);
}

bool StartsWith(const std::string& rxText, const std::string& rxStart)
{
    return rxText.compare(0, rxStart.size(), rxStart) == 0;
}

// The digits of a decimal integer after blanks and a sign, as a formatted
// stream reads it; false without digits or when it does not fit 32 bits.
bool ParseInt(const std::string& rxText, int32_t& rxValue)
{
    std::size_t alAt = 0;
    while (alAt < rxText.size() && std::isspace(static_cast<unsigned char>(rxText[alAt])))
        ++alAt;
    bool alNegative = false;
    if (alAt < rxText.size() && (rxText[alAt] == '+' || rxText[alAt] == '-'))
        alNegative = rxText[alAt++] == '-';
    const std::size_t alFirstDigit = alAt;
    int64_t alValue = 0;
    for (; alAt < rxText.size() && std::isdigit(static_cast<unsigned char>(rxText[alAt])); ++alAt)
    {
        alValue = alValue * 10 + (rxText[alAt] - '0');
        // One more than the largest int32_t may pass here because the sign is applied later:
        // -2147483648 fits, while 2147483648 is refused below. Leaving inside the loop also keeps
        // a long run of digits from overflowing the 64-bit value.
        if (alValue > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            return false;
    }
    if (alAt == alFirstDigit)
        return false;
    alValue = alNegative ? -alValue : alValue;
    if (alValue > std::numeric_limits<int32_t>::max())
        return false;
    rxValue = int32_t(alValue);
    return true;
}

// A decimal number at the start of the text (after blanks): sign, digits,
// fraction, exponent; the rest is ignored. False when there is none.
bool ParseDouble(const std::string& rxText, double& rxValue)
{
    std::size_t alAt = 0;
    while (alAt < rxText.size() && std::isspace(static_cast<unsigned char>(rxText[alAt])))
        ++alAt;
    const std::size_t alStart = alAt;
    const auto alDigits = [&] {
        const std::size_t alFrom = alAt;
        while (alAt < rxText.size() && std::isdigit(static_cast<unsigned char>(rxText[alAt])))
            ++alAt;
        return alAt - alFrom;
    };
    if (alAt < rxText.size() && (rxText[alAt] == '+' || rxText[alAt] == '-'))
        ++alAt;
    std::size_t alMantissa = alDigits();
    if (alAt < rxText.size() && rxText[alAt] == '.')
    {
        ++alAt;
        alMantissa += alDigits();
    }
    if (alMantissa == 0)
        return false;
    if (alAt < rxText.size() && (rxText[alAt] == 'e' || rxText[alAt] == 'E'))
    {
        const std::size_t alBeforeExponent = alAt++;
        if (alAt < rxText.size() && (rxText[alAt] == '+' || rxText[alAt] == '-'))
            ++alAt;
        // An "e" without digits after it belongs to the ignored rest, so "5e" and "5em" both give
        // 5.
        if (alDigits() == 0)
            alAt = alBeforeExponent;
    }
    // std::from_chars accepts a minus sign but no plus, so a plus is stepped over.
    std::size_t alFrom = alStart + (rxText[alStart] == '+' ? 1 : 0);
    const auto alResult = std::from_chars(rxText.data() + alFrom, rxText.data() + alAt, rxValue);
    if (alResult.ec == std::errc::result_out_of_range)
        rxValue = rxText[alStart] == '-' ? -HUGE_VAL : HUGE_VAL;
    else if (alResult.ec != std::errc())
        return false;
    return true;
}
} // namespace

// The lines of the file's text: a line ends at a line feed, a carriage
// return before it belongs to the end.
class MifLineReader
{
public:
    // Keeps references only: the text must outlive the reader. The counter is the parser's own
    // amLineNumber, which is how the parser's messages can name the line just read.
    MifLineReader(const std::string& rxText, std::size_t& rxLineNumber) : rmText(rxText), rmLineNumber(rxLineNumber) {}

    // The next line into the buffer; at the end false and an empty buffer.
    bool Next(std::string& rxBuffer)
    {
        if (amAt >= rmText.size())
        {
            rxBuffer.clear();
            return false;
        }
        ++rmLineNumber;
        std::size_t alEnd = rmText.find('\n', amAt);
        // Fixed before a carriage return is cut off, as the next line starts after the line feed
        // in either case. In "ab\r\ncd" the first line is 2 bytes long and the next starts at 4. A
        // last line without a line feed keeps its carriage return.
        const std::size_t alNext = alEnd == std::string::npos ? rmText.size() : alEnd + 1;
        if (alEnd == std::string::npos)
            alEnd = rmText.size();
        if (alEnd > amAt && rmText[alEnd - 1] == '\r' && alEnd < rmText.size())
            --alEnd;
        if (alEnd - amAt > MifQAParser::MaxLineLength)
            throw std::runtime_error("line " + std::to_string(rmLineNumber) + " is longer than " +
                                     std::to_string(MifQAParser::MaxLineLength) + " bytes");
        rxBuffer.assign(rmText, amAt, alEnd - amAt);
        if (rxBuffer.find('\0') != std::string::npos)
            throw std::runtime_error("line " + std::to_string(rmLineNumber) + " holds a NUL character");
        amAt = alNext;
        return true;
    }

private:
    const std::string& rmText;
    std::size_t& rmLineNumber;
    std::size_t amAt = 0;
};

// Each table serves one section and ends at the null entry, where Dispatch stops. The keys include
// their "=". A key such as NAME= stands in two tables, and the table passed to Dispatch decides
// whether the standard or the sample gets the value.
const MifKeyEntry MifQAParser::cgCustomerKeys[] = {
    {"IDNT=", &MifQAParser::CustomerId}, {"COMP=", &MifQAParser::CustomerCompany}, {nullptr, nullptr}};
const MifKeyEntry MifQAParser::cgStandardKeys[] = {{"CUST=", &MifQAParser::StandardCustomer},
                                                   {"NAME=", &MifQAParser::StandardName},
                                                   {"DESC=", &MifQAParser::StandardDescription},
                                                   {"TOLR=", &MifQAParser::StandardTolerance},
                                                   {"NOTE=", &MifQAParser::StandardNote},
                                                   {nullptr, nullptr}};
const MifKeyEntry MifQAParser::cgMeasurementKeys[] = {{"INST=", &MifQAParser::MeasurementInstrument},
                                                      {"ANGL=", &MifQAParser::MeasurementAngle},
                                                      {"TAGS=", &MifQAParser::MeasurementTags},
                                                      {nullptr, nullptr}};
const MifKeyEntry MifQAParser::cgSampleKeys[] = {
    {"CUST=", &MifQAParser::SampleCustomer},    {"NAME=", &MifQAParser::SampleName},
    {"CTYPE=", &MifQAParser::SampleCType},      {"SUBST=", &MifQAParser::SampleSubstrate},
    {"PNAME=", &MifQAParser::SamplePName},      {"FPERC=", &MifQAParser::SampleFPercent},
    {nullptr, nullptr}};
// REFL_2 to REFL_5 are listed so that SubstrateReflectance can report them; a key in no table
// would be skipped without a log entry.
const MifKeyEntry MifQAParser::cgSubstrateKeys[] = {
    {"IDNT=", &MifQAParser::SubstrateId},           {"DESC=", &MifQAParser::SubstrateDescription},
    {"REFL_0=", &MifQAParser::SubstrateReflectance}, {"REFL_1=", &MifQAParser::SubstrateReflectance},
    {"REFL_2=", &MifQAParser::SubstrateReflectance}, {"REFL_3=", &MifQAParser::SubstrateReflectance},
    {"REFL_4=", &MifQAParser::SubstrateReflectance}, {"REFL_5=", &MifQAParser::SubstrateReflectance},
    {nullptr, nullptr}};

std::string MifRow::Fault() const
{
    if (IsUsable())
        return std::string();
    // The text kept by StoreValue names the exact value and line, so it takes precedence over the
    // sentence built below.
    if (!amFault.empty())
        return amFault;
    return "line " + std::to_string(amLine) + ": the first reflectance " + NumberText::FromFloat(amValues[0]) +
           " % is below 0";
}

MifQAParser::MifQAParser() = default;
MifQAParser::~MifQAParser() = default;

// Compares the whole line, so a trailing blank or an unknown text gives 0. ANGLE=InEx counts as 2
// just like ANGLE=2545, and the importer then offers D8iFilter and D8eFilter.
int32_t MifQAParser::AngleCountFromLine(const std::string& rxLine)
{
    if (rxLine == "ANGLE=45")
        return 1;
    if (rxLine == "ANGLE=2545" || rxLine == "ANGLE=InEx")
        return 2;
    if (rxLine == "ANGLE=254575")
        return 3;
    if (rxLine == "ANGLE=15254575110")
        return 5;
    return 0;
}

// Meant for one file per parser: the error, line number and path start anew, but the record lists
// and the angle count keep what an earlier Read left in them.
int32_t MifQAParser::Read(const std::string& rxPath)
{
    amError.clear();
    amLineNumber = 0;
    amPath = rxPath;
    try
    {
        struct stat alStat;
        // Asked separately so that a missing file gets its own code, apart from one that exists
        // but cannot be read.
        if (rxPath.empty() || stat(rxPath.c_str(), &alStat) != 0)
        {
            amError = "the file does not exist";
            return NO_SUCH_FILE;
        }
        // Opened without waiting on a FIFO or device; a file above the bound
        // is refused before any of it is read.
        std::string alText;
        if (const RegularFileInput::Result alRead = ReadRegularFile(rxPath, XMLSafeLoader::MAX_SIZE, alText);
            alRead != RegularFileInput::OK)
        {
            amError = RegularFileFault(alRead, XMLSafeLoader::MAX_SIZE);
            return CANNOT_OPEN;
        }
        // A single invalid sequence makes the whole text count as Windows-1252. This has to happen
        // before the lines are split, so that the handlers receive UTF-8 in both cases.
        if (!IsValidUtf8(alText))
            alText = Utf16ToUtf8(FromWindows1252(alText));

        MifLineReader alLines(alText, amLineNumber);
        std::string alBuffer;
        while (alLines.Next(alBuffer))
        {
            // Each section ends at the line that starts the next: a sample there belongs to no standard either.
            RefuseSampleOutsideStandard(alBuffer);
            // The tests stand in the order in which the sections are expected. A reader returns
            // with the header that stopped it still in the buffer, and a test further down takes
            // it in the same pass; moving a test up would make it miss that header.
            if (alBuffer == cgFileInfo && !ReadFileInfo(alLines, alBuffer))
                return FILE_INFO_FAILED;
            RefuseSampleOutsideStandard(alBuffer);
            if (alBuffer == cgColorant && !ReadColorants(alLines, alBuffer))
            {
                amError = "line " + std::to_string(amLineNumber) + " is no colorant line";
                return BAD_COLORANT_LINE;
            }
            RefuseSampleOutsideStandard(alBuffer);
            if (alBuffer == cgSubstrate && !ReadSubstrates(alLines, alBuffer))
                return SUBSTRATE_FAILED;
            if (alBuffer == cgCustomer && !ReadCustomers(alLines, alBuffer))
                return CUSTOMER_FAILED;
            if (alBuffer == cgStandard && !ReadStandards(alLines, alBuffer))
                return STANDARD_FAILED;
        }
        return READ_OK;
    }
    catch (const std::exception& rxError)
    {
        // Records finished before the fault stay in the lists, so their contents should be used
        // only after READ_OK.
        amError = rxError.what();
        Log(amError);
        return READ_ERROR;
    }
}

void MifQAParser::RefuseSampleOutsideStandard(const std::string& rxLine) const
{
    if (rxLine == cgSample)
        throw std::runtime_error("line " + std::to_string(amLineNumber) + ": a [SAMPLE] before its [STANDARD]");
}

bool MifQAParser::ReadFileInfo(MifLineReader& rxLines, std::string& rxBuffer)
{
    // Stops at any line that starts with "[" and leaves it in the buffer for Read. Of several
    // ANGLE lines the last one counts.
    while (rxLines.Next(rxBuffer) && (rxBuffer.empty() || rxBuffer[0] != '['))
        if (rxBuffer.size() > 5 && StartsWith(rxBuffer, "ANGLE="))
            amAngleCount = AngleCountFromLine(rxBuffer);
    return true;
}

bool MifQAParser::ReadColorants(MifLineReader& rxLines, std::string& rxBuffer)
{
    while (rxLines.Next(rxBuffer) && (rxBuffer.empty() || rxBuffer[0] != '['))
    {
        // The key must be exactly one character long. An empty line has no "=" at all and
        // therefore also ends the read as a bad colorant line.
        if (rxBuffer.find('=') != 1)
            return false;
        // The positions of the first three bars, searched from behind the "=". In "1=a|b|C|Set|x"
        // they are 3, 5 and 7: the type is the character at 6, and the name runs from 8 to the
        // next bar, giving "Set".
        std::size_t alBars[3];
        std::size_t alFrom = 2;
        for (std::size_t& rlBar : alBars)
        {
            rlBar = rxBuffer.find('|', alFrom);
            if (rlBar == std::string::npos)
                return false;
            alFrom = rlBar + 1;
        }
        // Within the text, because a third bar was found behind the second. An empty type field
        // yields that bar itself and is skipped like any type but C.
        const char alType = rxBuffer[alBars[1] + 1];
        if (alType != 'C')
            continue;
        const std::size_t alNameEnd = rxBuffer.find('|', alBars[2] + 1);
        std::string alName = rxBuffer.substr(alBars[2] + 1, alNameEnd == std::string::npos ? std::string::npos
                                                                                         : alNameEnd - alBars[2] - 1);
        Log("NEW CALIBRATION SET: " + alName);
        amCalibrationSets.push_back(std::move(alName));
    }
    return true;
}

bool MifQAParser::ReadSubstrates(MifLineReader& rxLines, std::string& rxBuffer)
{
    // amOwnedSubstrates owns the record from the start, while amSubstrates gets the plain pointer
    // only after its lines are read. A record is therefore closed in two places: at the header of
    // the next one, and behind the loop for the last.
    amOwnedSubstrates.push_back(std::make_unique<MifSubstrate>());
    pmSubstrate = amOwnedSubstrates.back().get();
    while (rxLines.Next(rxBuffer))
    {
        RefuseSampleOutsideStandard(rxBuffer);
        if (rxBuffer == cgCustomer || rxBuffer == cgStandard)
            break;
        if (rxBuffer == cgSubstrate)
        {
            AddSubstrate();
            amOwnedSubstrates.push_back(std::make_unique<MifSubstrate>());
            pmSubstrate = amOwnedSubstrates.back().get();
        }
        else
            Dispatch(rxBuffer, cgSubstrateKeys);
    }
    AddSubstrate();
    return true;
}

// Proceeds like ReadSubstrates, but here only a [STANDARD] line ends the section. A [SUBSTRATE]
// header at this point does not start one: it holds no "=", so Dispatch drops it.
bool MifQAParser::ReadCustomers(MifLineReader& rxLines, std::string& rxBuffer)
{
    amOwnedCustomers.push_back(std::make_unique<MifCustomer>());
    pmCustomer = amOwnedCustomers.back().get();
    while (rxLines.Next(rxBuffer))
    {
        RefuseSampleOutsideStandard(rxBuffer);
        if (rxBuffer == cgStandard)
            break;
        if (rxBuffer == cgCustomer)
        {
            AddCustomer();
            amOwnedCustomers.push_back(std::make_unique<MifCustomer>());
            pmCustomer = amOwnedCustomers.back().get();
        }
        else
            Dispatch(rxBuffer, cgCustomerKeys);
    }
    AddCustomer();
    return true;
}

// Runs to the end of the text, since samples and measurements are nested in their standard and the
// next [STANDARD] merely closes the current one. The line number is taken while the header is
// still the last line read.
bool MifQAParser::ReadStandards(MifLineReader& rxLines, std::string& rxBuffer)
{
    amOwnedStandards.push_back(std::make_unique<MifStandard>());
    pmStandard = amOwnedStandards.back().get();
    pmStandard->amLine = amLineNumber;
    while (rxLines.Next(rxBuffer))
    {
        // Each test sees the line the one before left in the buffer.
        if (rxBuffer == cgMeasurement)
        {
            // Consumes everything up to the next header. The standard's own keys must therefore
            // come before its [MEASUREMENT]; a NOTE= behind it meets the measurement table and is
            // ignored.
            ReadMeasurement(rxLines, rxBuffer);
            pmStandard->pmMeasurement = pmMeasurement;
        }
        if (rxBuffer == cgSample && !ReadSamples(rxLines, rxBuffer))
            return false;
        if (rxBuffer == cgStandard)
        {
            AddStandard();
            amOwnedStandards.push_back(std::make_unique<MifStandard>());
            pmStandard = amOwnedStandards.back().get();
            pmStandard->amLine = amLineNumber;
    pmStandard->amLine = amLineNumber;
        }
        else
            Dispatch(rxBuffer, cgStandardKeys);
    }
    AddStandard();
    return true;
}

// Reads consecutive samples of the current standard. A [STANDARD] line ends the loop and stays in
// the buffer, where ReadStandards finds it; AddSample has by then attached the last sample, so it
// still goes to the right standard.
bool MifQAParser::ReadSamples(MifLineReader& rxLines, std::string& rxBuffer)
{
    amOwnedSamples.push_back(std::make_unique<MifSample>());
    pmSample = amOwnedSamples.back().get();
    pmSample->amLine = amLineNumber;
    while (rxLines.Next(rxBuffer))
    {
        if (rxBuffer == cgMeasurement)
        {
            ReadMeasurement(rxLines, rxBuffer);
            pmSample->pmMeasurement = pmMeasurement;
        }
        if (rxBuffer == cgStandard)
            break;
        if (rxBuffer == cgSample)
        {
            AddSample();
            amOwnedSamples.push_back(std::make_unique<MifSample>());
            pmSample = amOwnedSamples.back().get();
            pmSample->amLine = amLineNumber;
    pmSample->amLine = amLineNumber;
        }
        else
            Dispatch(rxBuffer, cgSampleKeys);
    }
    AddSample();
    return true;
}

// Leaves the new record in pmMeasurement. The caller has to link it to its standard or sample at
// once, because the next measurement replaces the pointer.
bool MifQAParser::ReadMeasurement(MifLineReader& rxLines, std::string& rxBuffer)
{
    amOwnedMeasurements.push_back(std::make_unique<MifMeasurement>());
    pmMeasurement = amOwnedMeasurements.back().get();
    while (rxLines.Next(rxBuffer) && (rxBuffer.empty() || rxBuffer[0] != '['))
        Dispatch(rxBuffer, cgMeasurementKeys);
    return true;
}

void MifQAParser::AddSubstrate()
{
    amSubstrates.push_back(pmSubstrate);
    Log("NEW SUBSTRATE: " + pmSubstrate->amDescription);
}

void MifQAParser::AddCustomer()
{
    amCustomers.push_back(pmCustomer);
    Log("NEW CUSTOMER: " + pmCustomer->amCompany);
}

void MifQAParser::AddStandard()
{
    amStandards.push_back(pmStandard);
    Log("NEW STANDARD: " + pmStandard->amName);
}

void MifQAParser::AddSample()
{
    // Attached to the standard rather than to a list of the parser, so pmStandard must be set;
    // ReadSamples is called only from ReadStandards, which sees to that.
    pmStandard->amSamples.push_back(pmSample);
    Log("NEW SAMPLE: " + pmSample->amName);
}

void MifQAParser::Dispatch(const std::string& rxLine, const MifKeyEntry* pxTable)
{
    const std::size_t alEquals = rxLine.find('=');
    // Headers, empty lines and lines that begin with "=" carry no key and end here.
    if (alEquals == std::string::npos || alEquals == 0)
        return;
    for (const MifKeyEntry* plEntry = pxTable; plEntry->pmKey; ++plEntry)
        if (rxLine.size() > alEquals && std::strlen(plEntry->pmKey) == alEquals + 1 &&
            rxLine.compare(0, alEquals + 1, plEntry->pmKey) == 0)
        {
            // What a key gives may become a name: text the program cannot keep is refused here.
            if (const std::string alFault = StoredText::Fault(rxLine); !alFault.empty())
                throw std::runtime_error("line " + std::to_string(amLineNumber) + ": " + alFault);
            plEntry->pmHandler(rxLine, *this);
        }
}

// Never fails. A leading number is enough, so "12ab" gives 12 without a log entry, while text
// without digits or beyond 32 bits gives 0, which SampleSubstrate takes as no substrate.
int32_t MifQAParser::ToInt(const std::string& rxText) const
{
    int32_t alValue = 0;
    if (ParseInt(rxText, alValue))
        return alValue;
    Log("Line " + std::to_string(amLineNumber) + ": \"" + rxText.substr(0, 40) + "\" is no 32-bit number, 0 taken");
    return 0;
}

double MifQAParser::ToDouble(const std::string& rxText) const
{
    double alValue = 0;
    if (ParseDouble(rxText, alValue) && std::isfinite(alValue))
        return alValue;
    Log("Line " + std::to_string(amLineNumber) + ": \"" + rxText.substr(0, 40) + "\" is no number, 0 taken");
    return 0;
}

// The flag stands for one kind of notice, so a file with thousands of overlong rows adds a single
// entry, naming the line where it first happened.
void MifQAParser::LogOnce(bool& rxLogged, const std::string& rxText) const
{
    if (rxLogged)
        return;
    rxLogged = true;
    Log("Line " + std::to_string(amLineNumber) + ": " + rxText);
}

// A bad value does not stop the read. The row is marked invalid and its other values are still
// checked, so the log names each fault of the row and not just the first.
void MifQAParser::StoreValue(MifRow& rxRow, std::size_t axPlace, const std::string& rxWord)
{
    if (axPlace >= MifRow::Places)
    {
        LogOnce(amLoggedExtraValues, "values beyond the 31st of a row are ignored");
        return;
    }
    double alValue = 0;
    std::string alFault;
    if (!ParseDouble(rxWord, alValue) || !std::isfinite(alValue))
        alFault = "is no finite number";
    else if (alValue < cgLowestReflectance || alValue > cgHighestReflectance)
        alFault = "is not within " + NumberText::FromFloat(cgLowestReflectance) + " and " +
                  NumberText::FromFloat(cgHighestReflectance) + " %";
    if (!alFault.empty())
    {
        const std::string alText = "line " + std::to_string(amLineNumber) + ": reflectance " +
                                   std::to_string(axPlace + 1) + " \"" + rxWord.substr(0, 40) + "\" " + alFault;
        Log(alText + ", its row is unusable");
        // Keeps the first fault for MifRow::Fault; the later ones are found in the log only.
        if (!rxRow.amInvalid)
            rxRow.amFault = alText;
        rxRow.amInvalid = true;
    }
    // Done for a refused value too: amWritten says only that the place was filled, and amInvalid
    // records that the row holds a bad value.
    rxRow.amValues[axPlace] = alValue;
    rxRow.amWritten.set(axPlace);
    rxRow.amLine = amLineNumber;
}

// Stores the words that are followed by a blank and returns their number; what follows the last
// blank goes to rxRest for the caller to judge. "10 20 30" stores 10 and 20, returns 2 and leaves
// "30".
std::size_t MifQAParser::StoreValues(const std::string& rxList, MifRow& rxRow, std::string& rxRest)
{
    std::size_t alCount = 0;
    std::size_t alAt = 0;
    for (std::size_t alBlank; (alBlank = rxList.find(' ', alAt)) != std::string::npos; alAt = alBlank + 1)
    {
        if (alBlank == alAt)
        {
            rxRest.clear(); // a blank first, or two in a row, end the list
            return alCount;
        }
        StoreValue(rxRow, alCount++, rxList.substr(alAt, alBlank - alAt));
    }
    rxRest = rxList.substr(alAt);
    return alCount;
}

bool MifQAParser::CustomerId(const std::string& rxLine, MifQAParser& rxParser)
{
    rxParser.pmCustomer->amId = rxParser.ToInt(ValueOf(rxLine));
    return true;
}

bool MifQAParser::CustomerCompany(const std::string& rxLine, MifQAParser& rxParser)
{
    rxParser.pmCustomer->amCompany = ValueOf(rxLine);
    return true;
}

bool MifQAParser::StandardCustomer(const std::string& rxLine, MifQAParser& rxParser)
{
    rxParser.pmStandard->amCustomerId = rxParser.ToInt(ValueOf(rxLine));
    return true;
}

bool MifQAParser::StandardName(const std::string& rxLine, MifQAParser& rxParser)
{
    rxParser.pmStandard->amName = ValueOf(rxLine);
    return true;
}

bool MifQAParser::StandardDescription(const std::string& rxLine, MifQAParser& rxParser)
{
    rxParser.pmStandard->amDescription = ValueOf(rxLine);
    return true;
}

bool MifQAParser::StandardTolerance(const std::string& rxLine, MifQAParser& rxParser)
{
    // A standard can have several TOLR lines; they are kept unparsed and in file order.
    rxParser.pmStandard->amTolerances.push_back(ValueOf(rxLine));
    return true;
}

bool MifQAParser::StandardNote(const std::string& rxLine, MifQAParser& rxParser)
{
    rxParser.pmStandard->amNote = ValueOf(rxLine);
    return true;
}

bool MifQAParser::MeasurementInstrument(const std::string& rxLine, MifQAParser& rxParser)
{
    rxParser.pmMeasurement->amInstrument = ValueOf(rxLine);
    return true;
}

bool MifQAParser::MeasurementAngle(const std::string& rxLine, MifQAParser& rxParser)
{
    const std::string alValue = ValueOf(rxLine);
    const std::size_t alBlank = alValue.find(' ');
    if (alValue.empty() || alBlank == std::string::npos)
        return true;
    // "Ex" selects row 1 and any other first word row 0. A second line for the same row writes
    // over the places it fills.
    MifRow& rlRow = rxParser.pmMeasurement->amReflectance[alValue.compare(0, alBlank, "Ex") == 0 && alBlank == 2 ? 1 : 0];
    std::string alRest;
    const std::size_t alCount = rxParser.StoreValues(alValue.substr(alBlank + 1), rlRow, alRest);
    // The 31st value may end the line without a blank. In that case 30 words are stored and the
    // rest is that value; with a closing blank all 31 are stored already and the rest is empty.
    if (alCount == MifRow::Places - 1 && !alRest.empty())
        rxParser.StoreValue(rlRow, alCount, alRest);
    return true;
}

bool MifQAParser::MeasurementTags(const std::string& rxLine, MifQAParser& rxParser)
{
    rxParser.pmMeasurement->amTags.push_back(ValueOf(rxLine));
    return true;
}

bool MifQAParser::SampleCustomer(const std::string& rxLine, MifQAParser& rxParser)
{
    rxParser.pmSample->amCustomerId = rxParser.ToInt(ValueOf(rxLine));
    return true;
}

bool MifQAParser::SampleName(const std::string& rxLine, MifQAParser& rxParser)
{
    rxParser.pmSample->amName = ValueOf(rxLine);
    return true;
}

bool MifQAParser::SampleCType(const std::string& rxLine, MifQAParser& rxParser)
{
    const std::string alValue = ValueOf(rxLine);
    // Only the first character counts; an empty value gives 0.
    rxParser.pmSample->amCType = alValue.empty() ? 0 : alValue[0];
    return true;
}

bool MifQAParser::SampleSubstrate(const std::string& rxLine, MifQAParser& rxParser)
{
    const int32_t alId = rxParser.ToInt(ValueOf(rxLine));
    MifSample& rlSample = *rxParser.pmSample;
    // A later line that matches nothing leaves the sample without the earlier one.
    rlSample.pmSubstrate = nullptr;
    rlSample.amSubstrateMissing = true;
    if (alId <= 0)
        return true;
    // Runs on after a match, so of several substrates with the same id the last one is taken. The
    // list holds finished substrates only, which is why their section has to come before the
    // samples.
    for (MifSubstrate* plSubstrate : rxParser.amSubstrates)
        if (plSubstrate->amId == alId)
        {
            rlSample.pmSubstrate = plSubstrate;
            rlSample.amSubstrateMissing = false;
        }
    return true;
}

bool MifQAParser::SamplePName(const std::string& rxLine, MifQAParser& rxParser)
{
    rxParser.pmSample->amPNames.push_back(ValueOf(rxLine));
    return true;
}

bool MifQAParser::SampleFPercent(const std::string& rxLine, MifQAParser& rxParser)
{
    // An unreadable number still adds a 0, so the percentages after it keep their positions in the
    // list.
    rxParser.pmSample->amFPercents.push_back(rxParser.ToDouble(ValueOf(rxLine)));
    return true;
}

bool MifQAParser::SubstrateId(const std::string& rxLine, MifQAParser& rxParser)
{
    rxParser.pmSubstrate->amId = rxParser.ToInt(ValueOf(rxLine));
    return true;
}

bool MifQAParser::SubstrateDescription(const std::string& rxLine, MifQAParser& rxParser)
{
    rxParser.pmSubstrate->amDescription = ValueOf(rxLine);
    return true;
}

bool MifQAParser::SubstrateReflectance(const std::string& rxLine, MifQAParser& rxParser)
{
    // The digit behind the underscore selects the row: for "REFL_1=" it is '1' - '0', hence 1. A
    // higher digit must leave below, before it is used as an index.
    const std::size_t alUnderscore = rxLine.find('_');
    const int alRow = alUnderscore == std::string::npos || alUnderscore + 1 >= rxLine.size()
                          ? -1
                          : rxLine[alUnderscore + 1] - '0';
    if (alRow != 0 && alRow != 1)
    {
        rxParser.LogOnce(rxParser.amLoggedExtraRows, "substrate rows beyond REFL_1 are ignored");
        return true;
    }
    std::string alRest;
    rxParser.StoreValues(ValueOf(rxLine), rxParser.pmSubstrate->amReflectance[alRow], alRest);
    return true;
}

// Removes blanks at both ends but neither tabs nor inner blanks: "  a b " becomes "a b". A text of
// blanks only becomes empty.
void MifTrimSpaces(std::string& rxText)
{
    const std::size_t alFirst = rxText.find_first_not_of(' ');
    if (alFirst == std::string::npos)
    {
        rxText.clear();
        return;
    }
    rxText.erase(rxText.find_last_not_of(' ') + 1);
    rxText.erase(0, alFirst);
}
