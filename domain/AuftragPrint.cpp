// Printing a job and the details of its series.
#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Serie.h"
#include "platform/colour/LABVector.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/util/MyPrinter.h"
#include "platform/util/TextSegment.h"

namespace
{
const long clValueColumn = 700;

// Puts the label at column 0 and the value at clValueColumn on the same line, then ends the line.
void PrintLine(MyPrinter& rxPrinter, const String& rxLabel, const String& rxValue)
{
    rxPrinter.WriteString(rxLabel, 0);
    rxPrinter.WriteString(rxValue, clValueColumn);
    rxPrinter.WriteLn(1);
}

void PrintTitle(MyPrinter& rxPrinter, const String& rxTitle)
{
    rxPrinter.Titel();
    rxPrinter.WriteString(rxTitle, 0);
    rxPrinter.WriteLn(1);
}

void PrintCondition(MyPrinter& rxPrinter, const MeasuringCondition& rxCondition)
{
    // One string section supplies the labels, but its numbering is not the printed order: the
    // filter takes text 3 and comes first, the illuminant takes text 0 and comes second. Moving a
    // line means moving its index with it.
    const TextSegment alLabels(String("SPMSettingsStrings"));
    const PhysicalConditions& rlPhysical = rxCondition.GetPhysicalConditions();
    PrintLine(rxPrinter, alLabels[3], rlPhysical.GetActualFilter().GetDisplayName());
    PrintLine(rxPrinter, alLabels[0], rxCondition.GetIllum().GetDisplayString());
    PrintLine(rxPrinter, alLabels[1], rxCondition.GetObserver().GetText());
    PrintLine(rxPrinter, alLabels[2], rlPhysical.GetWBase().GetText());
    PrintLine(rxPrinter, alLabels[4], rxCondition.GetDStd().GetDisplayString());
    rxPrinter.WriteLn(2);
}
} // namespace

// Prints the identity first and then what the body adds: the measuring condition and each series.
// Without a body the printout ends after the identity part.
void AuftragId::Print(MyPrinter& rxPrinter, long axOptions)
{
    RefreshIfStored();
    PrintTitle(rxPrinter, TextSegment(String("TWTypes"))[0]);
    objectId::Print(rxPrinter, axOptions);
    rxPrinter.WriteLn(1);

    const boost::shared_ptr<Auftrag> plAuftrag = GetAuftrag();
    if (!plAuftrag)
        return;
    // The condition is made once and handed to each series, so the Lab values printed below rest
    // on the same condition that heads the page.
    const MeasuringCondition alCondition = plAuftrag->MakeMeasuringCondition();
    PrintCondition(rxPrinter, alCondition);

    PrintTitle(rxPrinter, TextSegment(String("SerieInfo"))[0]);
    rxPrinter.Normal();
    for (const boost::shared_ptr<Serie>& rlSerie : plAuftrag->GetSeries())
        rlSerie->PrintDetails(rxPrinter, alCondition);
}

// Prints one series as a block: name, date and time, Lab value, tolerance. The Lab value is worked
// out for the condition passed in, so the caller decides under which condition it is shown.
void Serie::PrintDetails(MyPrinter& rxPrinter, const MeasuringCondition& rxCondition)
{
    rxPrinter.SubTitel();
    rxPrinter.WriteString(GetBezeichnung(), 0);
    rxPrinter.WriteLn(1);
    rxPrinter.Normal();

    PrintLine(rxPrinter, TextSegment(String("ObjectIdEditor"))[2], GetDateStr() + "    " + GetTimeStr(false));

    LABVector alLab;
    GetLab(alLab, rxCondition);
    PrintLine(rxPrinter, String("Lab:"), alLab.GetText());

    rxPrinter.WriteString(TextSegment(String("EditMesswertMitToleranz"))[0], 0);
    rxPrinter.WriteString(GetToleranz().GetToleranzStringForView(), clValueColumn);
    rxPrinter.WriteLn(2);
}
