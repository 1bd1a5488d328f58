/*
 * Writes libraries of standards to the instrument as a sequence of text commands. amStandards is
 * one flat list, and amBoundaries marks where the standards of each entry in amSending begin and
 * end. For each library the name and size are stored and the library selected, then its standards
 * are built up field by field and stored, and a finalize command closes it. SendStandardTolerances
 * adds the tolerances of the standard being built, so it must run before that standard is stored.
 * The first command that fails ends the transfer with 0.
 */
#include "driver/CInstrument.h"

#include "driver/DriverErrors.h"
#include "driver/DriverLog.h"
#include "driver/MainApp.h"
#include "platform/base/NumberText.h"
#include "platform/base/String.h"
#include "driver/ProgressCalls.h"

#include <initializer_list>
#include <strings.h>

namespace Kivex
{
namespace
{
// The values as "%f" gives them, separated by blanks.
std::string Limits(std::initializer_list<double> axValues)
{
    // For example 1.5 and 2 become "1.500000 2.000000", with no blank at either end.
    std::string alText;
    for (double alValue : axValues)
        alText += (alText.empty() ? "" : " ") + NumberText::Decimals(alValue, 6);
    return alText;
}

// The maps' names are matched as written, letter case included.
bool Known(const std::map<std::string, int>& rxMap, const std::string& rxKey)
{
    return rxMap.count(rxKey) != 0;
}
} // namespace

int CInstrument::GetLibrary(const std::string&, const std::string&)
{
    return 0;
}

int CInstrument::TransmitLibrary()
{
    std::string alReply;
    // True when the instrument accepted the command. The callers chain it with && and ||, which
    // stop at the first failure, so no later command is sent.
    const auto Send = [&](const std::string& rxCommand, int axTimeoutMs = 3000) {
        return DoCommand(rxCommand, alReply, axTimeoutMs) == 0;
    };
    const int nTotal = int(amStandards.size());
    // While the worker is running, the progress dialog calls here are left out; SetProgress and
    // the abort check still work.
    const bool bDialog = !amWorkerRunning;
    if (bDialog)
    {
        const std::string alBlank = " ";
        const int nZero = 0;
        if (!UpdateProgressNumbers(alBlank, alBlank, nZero, nTotal, 0))
        {
            // Cancelled before anything was sent.
            SetDriverError(KIVEX_ERR_USER_ABORT, "User aborted the operation");
            return 0;
        }
    }
    // A library needs the boundary after it as well. Boundaries 0, 3, 5 give the first library
    // standards 0 to 2 and the second 3 and 4.
    for (std::size_t d = 0; d < amSending.size() && d + 1 < amBoundaries.size(); ++d)
    {
        const std::string alTitle = Utf16ToUtf8(amSending[d]->GetTitle());
        if (bDialog && !UpdateProgress(alTitle.c_str(), nullptr, nullptr, nullptr, nullptr))
        {
            SetDriverError(KIVEX_ERR_USER_ABORT, "User aborted the operation");
            return 0;
        }
        const int nFirst = amBoundaries[d], nCount = amBoundaries[d + 1] - nFirst;
        // The same escaped name serves to set, select and, after an abort, clear the library, so
        // the three must stay identical.
        const std::string alName = EscapeWideText(amSending[d]->GetTitle());
        if (!(Send("Library Set New") && Send("Library Set Name " + alName)
              && Send("Library Set Size " + std::to_string(nCount)) && Send("Library Store")
              && Send("Library Select " + alName)))
            return 0;
        for (int t = 0; t < nCount; ++t)
        {
            // Checked between standards, so one already begun is sent completely before an abort
            // takes effect.
            if (UserAborted())
            {
                SetDriverError(KIVEX_ERR_USER_ABORT, "User aborted the operation");
                DoCommand("Standard Set Finalize", alReply, 20000);
                // Removes the partly filled library. The timeout grows by 30 ms per standard but
                // stays at 3000 or more: 200 standards allow 6000 ms, 50 still 3000.
                DoCommand("Library Clear " + alName, alReply, std::max(3000, 30 * nCount));
                // Set again so that the abort remains the reported error, whatever the two
                // clean-up commands left behind.
                SetDriverError(KIVEX_ERR_USER_ABORT, "User aborted the operation");
                return 0;
            }
            DurovazuReference& rlStd = *amStandards[std::size_t(nFirst + t)];
            pmCurrentStandard = &rlStd;
            // Counted over all libraries and before the standard is sent: with 5 of 20 done it
            // shows 25. The check keeps an empty list from dividing by zero.
            if (nTotal > 0)
                SetProgress(double(nFirst + t) / nTotal * 100.0);
            if (bDialog)
            {
                const std::string alStdName = Utf16ToUtf8(std::u16string(rlStd.Name()));
                const std::string alPosition = std::to_string(nFirst + t);
                UpdateProgress(nullptr, alStdName.c_str(), alPosition.c_str(), nullptr, nullptr);
            }
            if (!Send("Standard Set New") || !Send("Standard Set Name " + EscapeWideText(std::u16string(rlStd.Name())))
                || (!rlStd.Identifier().empty() && !Send("Standard Set GUID " + std::string(rlStd.Identifier()))))
                return 0;
            for (const ReflectanceSet& rlSet : rlStd.Sets())
            {
                const std::string alSetName(rlStd.SetName(rlSet));
                // A set without a name ends the list, whereas a name missing from the condition
                // map skips just that set.
                if (alSetName.empty())
                    break;
                if (!ConditionMap().count(alSetName))
                    continue;
                std::string alCommand = "Standard Set Refl " + alSetName;
                for (float x : rlStd.SetValues(rlSet))
                    alCommand += " " + NumberText::Decimals(x, 4);
                if (!Send(alCommand))
                    return 0;
            }
            // Colour spaces are numbered from 1 without gaps, and the number ties the five
            // commands of one entry together.
            int j = 0;
            for (const ColorSpaceEntry& rlSpace : rlStd.ColourSpaces())
            {
                const std::string n = std::to_string(++j);
                std::string alData;
                for (float x : rlSpace.amValues)
                    alData += " " + NumberText::Decimals(x, 3);
                // Density is compared without regard to case. It sends amIllumObs as a density
                // status instead of an illuminant and observer.
                const bool bDensity = strcasecmp(rlSpace.amType.Text().c_str(), "Density") == 0;
                if (!(Send("Standard Set ColorSpace Type " + n + " " + rlSpace.amType)
                      && Send("Standard Set ColorSpace IllumFilter " + n + " " + rlSpace.amFilter)
                      && Send(std::string("Standard Set ColorSpace ") + (bDensity ? "DensityStatus " : "IllumObs ") + n
                              + " " + rlSpace.amIllumObs)
                      && Send("Standard Set ColorSpace Data " + n + alData)
                      && Send("Standard Set ColorSpace Enable " + n)))
                    return 0;
            }
            // The tolerances belong to the standard begun with "Standard Set New" above, so they
            // go out before its store command.
            if (!SendStandardTolerances(rlStd))
                return 0;
            if (!rlStd.Note().empty()
                && !(Send("Standard Set NoteType " + std::string(rlStd.NoteType()))
                      && Send("Standard Set Note " + std::string(rlStd.Note()))))
                return 0;
            const std::string_view alCalStandard = rlStd.CalStandard().empty() ? "QNRA" : rlStd.CalStandard();
            // The store number starts at 1 in each library, unlike the running position shown in
            // the dialog. With boundaries 0, 3, 5 the standard at flat index 3 is stored as 1.
            if (!Send("Standard Set CalStd " + std::string(alCalStandard)) || !Send("Standard Store " + std::to_string(t + 1)))
                return 0;
        }
        // Closes the library once all its standards are stored, with a longer timeout than the
        // single commands get.
        if (!Send("Standard Set Finalize", 20000))
            return 0;
    }
    return 1;
}

int CInstrument::SendStandardTolerances(const DurovazuReference& rxStd)
{
    std::string alReply;
    const auto Send = [&](const std::string& rxCommand) { return DoCommand(rxCommand, alReply) == 0; };
    // Counts the tolerances sent, not those read. Of three entries with an unknown one in the
    // middle, the first and third become 1 and 2.
    int k = 1;
    for (const ToleranceEntry& rlTol : rxStd.Tolerances())
    {
        // An entry whose type, filter or illuminant is not in the maps is passed over without
        // failing the transfer.
        if (!Known(ColorSpaceMap(), rlTol.Type().Text()) || !Known(ConditionMap(), rlTol.Filter().Text())
            || !Known(IllumObsMap(), rlTol.IllumObs().Text()))
            continue;
        // What each limit means depends on the type. The four difference types here hold three
        // upper and then three lower limits.
        const auto& v = rlTol.amLimits;
        const std::string t = rlTol.Type().Text();
        std::string alHigh, alLow, alCoef;
        if (t == "DLAB" || t == "DLCH" || t == "DXYZ" || t == "DYXY")
        {
            alHigh = Limits({v[0], v[1], v[2]});
            alLow = Limits({v[3], v[4], v[5]});
        }
        else if (t == "DECMC")
        {
            // The two coefficients come first and the limit third. Values 2, 1, 0.8 give High
            // "0.800000 0 0" and coef "2.000000 1.000000 0 0 0"; the zeros fill High to three
            // numbers and coef to five.
            alHigh = Limits({v[2]}) + " 0 0";
            alCoef = Limits({v[0], v[1]}) + " 0 0 0";
        }
        else if (t == "DE94" || t == "DE00")
        {
            // Three coefficients come first here, so the limit is the fourth value.
            alHigh = Limits({v[3]}) + " 0 0";
            alCoef = Limits({v[0], v[1], v[2]}) + " 0 0";
        }
        else
            alHigh = Limits({v[0]}) + " 0 0";
        const std::string n = std::to_string(k);
        // Low and coef are sent only for types that filled them above. Enable comes last, when the
        // entry is complete.
        if (!Send("Standard Set Tolerance Type " + n + " " + t)
            || (!rlTol.Filter().empty() && !Send("Standard Set Tolerance illumfilter " + n + " " + rlTol.Filter()))
            || (!rlTol.IllumObs().empty() && !Send("Standard Set Tolerance IllumObs " + n + " " + rlTol.IllumObs()))
            || !Send("Standard Set Tolerance High " + n + " " + alHigh)
            || (!alLow.empty() && !Send("Standard Set Tolerance Low " + n + " " + alLow))
            || (!alCoef.empty() && !Send("Standard Set Tolerance coef " + n + " " + alCoef))
            || !Send("Standard Set Tolerance Enable " + n))
            return 0;
        ++k;
    }
    return 1;
}
} // namespace Kivex
