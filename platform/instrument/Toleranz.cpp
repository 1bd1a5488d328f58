/*
 * Stores a tolerance as one keyed line of text, reads it back, and words it for display. The mode
 * and the numbers live in the CXFTolerance base and the database information in objectId, so
 * copying has to serve both. write and read mirror each other: the mode's enumeration text first,
 * then the values in index order. The display strings take the mode's name from GetModeName
 * instead, whose labels differ from the stored texts.
 */
#include "platform/instrument/Toleranz.h"

#include "platform/base/EnumConverter.h"
#include "platform/base/NumberText.h"
#include "platform/colour/ToleranceFormulaLabels.h"
#include "platform/instrument/ValueRules.h"
#include "platform/util/ASCIIFile.h"
#include "platform/util/TextSegment.h"

#include <array>

namespace
{
const char* const cgKeyRecord = "Tol";


std::string Two(float axValue)
{
    return NumberText::Fixed(axValue, 2);
}

// " dL -0.50/+1.00, da ..." for the modes with a lower and an upper limit
// per component; the lower limits are kept as magnitudes.
std::string ComponentLimits(const CXFTolerance& rxTolerance, const std::array<const char*, 3>& rxNames)
{
    std::string alText;
    // Upper limits lie at 0 to 2 and the matching lower limits at 3 to 5, so value 4 belongs with
    // value 1. The minus sign is added here; a lower limit held as a negative number would show
    // two.
    for (unsigned short i = 0; i < 3; ++i)
        alText += std::string(i ? ", " : " ") + rxNames[i] + " -" + Two(rxTolerance[i + 3]) + "/+" + Two(rxTolerance[i]);
    return alText;
}
} // namespace

Toleranz::Toleranz() = default;

Toleranz::Toleranz(const Toleranz& rxOther) = default;

Toleranz::Toleranz(const CXFTolerance& rxTolerance) : CXFTolerance(rxTolerance)
{
}

Toleranz& Toleranz::operator=(const Toleranz& rxOther)
{
    // Both bases are assigned by hand, so a data member added to this class must be added here
    // too.
    objectId::operator=(rxOther);
    CXFTolerance::operator=(rxOther);
    return *this;
}

Toleranz::~Toleranz() = default;

void Toleranz::CopyThisTo(PtObject& rxTarget) const
{
    objectId::CopyThisTo(rxTarget);
    // A target of another class gets the objectId part alone, without an error.
    if (Toleranz* plTarget = dynamic_cast<Toleranz*>(&rxTarget))
        plTarget->CXFTolerance::operator=(*this);
}

bool Toleranz::write(ASCIIFile& rxFile)
{
    std::vector<String> alValues;
    try
    {
        // The mode is converted before anything goes to the file, so the exception for a mode
        // without text leaves no partial line.
        alValues.push_back(String(EnumConverter<ToleranceType>(ToleranceType(GetToleranceModus())).ToString()));
    }
    catch (const EnumConverterException&)
    {
        return false;
    }
    for (unsigned short i = 0; i < NrOfValues; ++i)
        alValues.push_back(String(NumberText::FromFloat((*this)[i])));
    rxFile.WriteList(String(cgKeyRecord), alValues);
    return rxFile.IsReady();
}

bool Toleranz::read(ASCIIFile& rxFile)
{
    std::vector<String> alValues;
    if (!rxFile.ReadList(String(cgKeyRecord), alValues))
        return false;
    // The count must match exactly; a short line is refused, not filled up with defaults.
    if (alValues.size() != 1 + NrOfValues)
        return rxFile.Refuse("Tolerance: " + std::to_string(alValues.size()) + " values where " +
                             std::to_string(1 + NrOfValues) + " belong");
    // The line is read into a local tolerance, so a refusal at any value leaves this object as it
    // was.
    CXFTolerance alRead;
    try
    {
        alRead.SetToleranceModus(EnumConverter<ToleranceType>(alValues[0].ToStdString()).ToEnum());
    }
    catch (const EnumConverterException&)
    {
        return rxFile.Refuse("Tolerance: unknown formula \"" + alValues[0].ToStdString() + "\"");
    }
    for (unsigned short i = 0; i < NrOfValues; ++i)
    {
        const std::string alText = alValues[i + 1].ToStdString();
        const std::optional<double> alValue = NumberText::ToFloat(alText);
        // Only what could be written back as it was read.
        const std::string alFault = alValue ? ValueRules::NonNegativeFault(*alValue) : "\"" + alText + "\" is no number";
        // An empty fault also proves that alValue holds a number, which makes the dereference
        // below valid. The check saw the double, so a number beyond FLT_MAX is refused before the
        // cast to float. The message counts from 1: index 0 is "Tolerance 1".
        if (!alFault.empty())
            return rxFile.Refuse("Tolerance " + std::to_string(i + 1) + ": " + alFault);
        alRead[i] = float(*alValue);
    }
    CXFTolerance::operator=(alRead);
    return true;
}

String Toleranz::GetModeName(CXFToleranceModusType axModus)
{
    using namespace ToleranceFormulaLabels;
    // The formulas' labels as the tolerance editor lists them, without their padding.
    const auto lTrimmed = [](const String& rxLabel) {
        std::string alText = rxLabel.ToStdString();
        // For a label of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // whole text is erased.
        alText.erase(alText.find_last_not_of(' ') + 1);
        return String(alText);
    };
    // CIE_dE has no case of its own and gets its name from the default, as does a number outside
    // the enumeration.
    switch (int(axModus))
    {
    case CIE_dLab: return lTrimmed(cgCielabDLab);
    case FMC: return lTrimmed(cgFmciiDE);
    case CMC: return lTrimmed(cgCmcDE);
    case LABQV: return lTrimmed(cgLabqvDLab);
    case DEQV: return lTrimmed(cgLabqvDE);
    case DE94: return lTrimmed(cgDE94);
    case D: return lTrimmed(cgDD);
    case CIE_dLCH_Elliptical: return TextSegment(String("TolSetVisual"))[1];
    case LCHqv_Elliptical: return TextSegment(String("TolSetVisual"))[2];
    case DE2000: return lTrimmed(cgDE2000);
    default: return lTrimmed(cgCielabDE);
    }
}

String Toleranz::GetToleranzString() const
{
    std::string alText = GetModeName(GetToleranceModus()).ToStdString();
    for (unsigned short i = 0; i < NrOfValues; ++i)
        alText += ";" + NumberText::FromFloat((*this)[i]);
    return String(alText);
}

String Toleranz::GetToleranzStringForView() const
{
    const CXFTolerance& rlTolerance = *this;
    std::string alText = GetModeName(GetToleranceModus()).ToStdString() + ":";
    // Which of the values count, and what they mean, depends on the mode; a value the mode does
    // not use is left out of the text.
    switch (GetToleranceModus())
    {
    case CIE_dLab:
        alText += ComponentLimits(rlTolerance, {"dL", "da", "db"});
        break;
    case LABQV:
        alText += ComponentLimits(rlTolerance, {"dLqv", "daqv", "dbqv"});
        break;
    case CIE_dLCH_Elliptical:
        alText += ComponentLimits(rlTolerance, {"dL", "dC", "dH"});
        break;
    case LCHqv_Elliptical:
        alText += ComponentLimits(rlTolerance, {"dLqv", "dCqv", "dHqv"});
        break;
    // Value 0 is the limit, values 1 and 2 are l and c: 1, 2, 1 gives " 1.00 (l:c 2.00:1.00)".
    case CMC:
        alText += " " + Two(rlTolerance[0]) + " (l:c " + Two(rlTolerance[1]) + ":" + Two(rlTolerance[2]) + ")";
        break;
    case DE94:
    case DE2000:
        alText += " " + Two(rlTolerance[0]) + " (kL " + Two(rlTolerance[1]) + ", kC " + Two(rlTolerance[2]) + ", kH "
                  + Two(rlTolerance[3]) + ")";
        break;
    // This mode's limit is value 4, not value 0 as in the other single-limit modes.
    case D:
        alText += " " + Two(rlTolerance[4]);
        break;
    default:
        alText += " " + Two(rlTolerance[0]);
        break;
    }
    return String(alText);
}
