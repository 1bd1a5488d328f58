// The job editor's commands: name, paper white, new, edit and delete
// series, and series from the networked colour data (F3).

#include "dialogs/AuftragAendernWin.h"

#include "domain/Auftrag.h"
#include "domain/Editors.h"
#include "domain/TolSet.h"
#include "platform/base/Boxes.h"
#include "platform/colour/CMetry.h"
#include "platform/objui/HueRelay.h"
#include "platform/util/FlagSet.h"
#include "platform/util/UserConfig.h"
#include "platform/util/UserSettingAccessors.h"
#include "platform/wizard/MeasurementDialog.h"

namespace
{
constexpr long QUERY_YES_NO = 64;
constexpr long WARNING_YES_NO_CANCEL = 4224;
constexpr int OBJECT_TYPES = 41;
constexpr unsigned MEASURED_VALUE_TYPE = 6;
constexpr unsigned STANDARD_TYPE = 19;
constexpr unsigned SAMPLE_WITH_TOLERANCE_TYPE = 20;

// The default tolerance of the user settings.
Toleranz DefaultTolerance()
{
    // GetData delivers the tolerance together with a check factor, which is not needed here and is
    // dropped.
    Toleranz alTolerance;
    float alCheckFactor = 0.0f;
    TolSet alSet(UserConfig::Instance());
    alSet.GetData(alTolerance, alCheckFactor);
    return alTolerance;
}

// The colorimetry service's conditions, set to the job's while it lives.
class CMetryConditionGuard
{
public:
    // The old conditions are saved before the new ones are set, and the destructor puts them back
    // on every way out of the scope, including an early return or an exception.
    explicit CMetryConditionGuard(const MeasuringCondition& rxCondition)
        : amSaved(CMetry::Instance().GetMeasuringConditions())
    {
        CMetry::Instance().SetMeasuringConditions(rxCondition);
    }
    ~CMetryConditionGuard() { CMetry::Instance().SetMeasuringConditions(amSaved); }
    // A copy would restore the saved conditions a second time, possibly over newer ones.
    CMetryConditionGuard(const CMetryConditionGuard&) = delete;
    CMetryConditionGuard& operator=(const CMetryConditionGuard&) = delete;

private:
    // Held by value, so that setting the new conditions cannot change what is saved.
    MeasuringCondition amSaved;
};
} // namespace

long AuftragAendernWin::NameModifyHdl(void*)
{
    // Each change of the text goes into the working copy at once, so OK has no name left to
    // collect.
    if (pmJob && !amReadOnly)
        pmJob->SetBezeichnung(amNameEdit.GetText());
    return 0;
}

long AuftragAendernWin::NameButtonHdl(void*)
{
    if (!pmJob || amReadOnly)
        return 0;
    bool alChanged = false;
    pmJob->EditName(this, alChanged, false);
    // The name was edited in the job, not in the field, so the field has to be brought up to date.
    if (alChanged)
        amNameEdit.SetText(pmJob->GetBezeichnung());
    return 0;
}

long AuftragAendernWin::PaperWhiteHdl(void*)
{
    if (!pmJob || amReadOnly)
        return 0;
    const MeasuringCondition alCondition = pmJob->MakeMeasuringCondition();
    const Serie& rlOldWhite = pmJob->GetPaperWhite();
    // The dialog is set to the filter of the job's own conditions and offers two sources, a
    // measurement or the networked colour data.
    MeasurementDialog alDialog(this, amTexts[27], String(),
                               alCondition.GetPhysicalConditions().GetActualFilter().GetFilterType(),
                               {MeasurementStep::eMeasure, MeasurementStep::eHueRelay});
    alDialog.SetMeasurement(rlOldWhite);
    if (alDialog.Run())
    {
        // The new white is built from the measurement alone, so the X and Y positions are carried
        // over from the old one. They are read before SetPaperWhite, since rlOldWhite may refer to
        // the very object being replaced.
        Serie alWhite(alDialog.GetMeasurement());
        alWhite.SetXPosition(rlOldWhite.GetXPosition());
        alWhite.SetYPosition(rlOldWhite.GetYPosition());
        pmJob->SetPaperWhite(alWhite);
        FillPaperWhiteList();
    }
    return 0;
}

long AuftragAendernWin::PaperWhiteSelectHdl(void* pxList)
{
    // Without a list given, the dialog's own paper-white list is used. The line works like a
    // button: its selection is taken back before the measurement opens.
    ListBox* plList = pxList ? static_cast<ListBox*>(pxList) : &amPaperWhiteList;
    plList->SelectEntryPos(0, false);
    PaperWhiteHdl(nullptr);
    SetScanningTableHandOver(true);
    return 0;
}

long AuftragAendernWin::NewSeriesHdl(void*)
{
    // Also reached by the scanning table's partner: a read-only job stays as it is.
    if (!pmJob || amReadOnly)
        return 0;
    auto plSerie = boost::make_shared<Serie>();
    // Released while the editor is open, so that the partner's new-series message cannot start
    // this command a second time inside itself. Any way out added below has to pass the call that
    // switches it on again.
    SetScanningTableHandOver(false);
    MeasuringCondition alCondition;
    pmJob->GetMeasuringCondition(alCondition);
    plSerie->SetMeasuringCondition(alCondition);
    boost::shared_ptr<Serie> plCurrent;
    // A new series inherits the tolerance of the current one. Both the result 0 and a pointer are
    // required; otherwise the user's default applies.
    if (pmJob->GetCurrentSerieChecked(plCurrent) == 0 && plCurrent)
        plSerie->SetToleranz(plCurrent->GetToleranz());
    else
        plSerie->SetToleranz(DefaultTolerance());
    {
        TemporaryMeasuringCondition alTemporary(alCondition);
        if (Editors::Get().EditJobSerie(this, amTexts[9], *plSerie, pmJob))
        {
            // A series accepted without a valid value gets a spectrum made from 0.0 under the
            // job's physical conditions, so that it enters the job with a value.
            if (!plSerie->IsValid())
                plSerie->SetSpectrum(ReflectanceSpectrum(0.0, alCondition.GetPhysicalConditions()), 0);
            // The new series is not in the job yet, so the current one is not skipped when looking
            // for a free name. EditSeriesHdl passes true, because there the edited series is
            // itself the current one and would collide with its own name.
            plSerie->SetBezeichnung(MakeUniqueSeriesName(plSerie->GetBezeichnung(), false));
            pmJob->AddSerie(plSerie);
            FillSeriesList();
        }
    }
    SetScanningTableHandOver(true);
    ShowCurrentSeries();
    return 0;
}

long AuftragAendernWin::EditSeriesHdl(void*)
{
    if (!pmJob || amReadOnly)
        return 0;
    SeriesSelectHdl(nullptr);
    {
        // The editor works under the job's conditions; the service's earlier ones return at the
        // end of this block, before the hand-over is switched on again.
        CMetryConditionGuard alConditions(pmJob->MakeMeasuringCondition());
        boost::shared_ptr<Serie> plSerie;
        if (pmJob->GetCurrentSerieChecked(plSerie) == 0 && plSerie)
        {
            if (Editors::Get().EditJobSerie(this, amTexts[10], *plSerie, pmJob))
                plSerie->SetBezeichnung(MakeUniqueSeriesName(plSerie->GetBezeichnung(), true));
            // The list is refilled even when the editor was cancelled.
            FillSeriesList();
        }
    }
    SetScanningTableHandOver(true);
    ShowCurrentSeries();
    return 0;
}

long AuftragAendernWin::DeleteSeriesHdl(void*)
{
    if (!pmJob || amReadOnly)
        return 0;
    boost::shared_ptr<Serie> plSerie;
    if (pmJob->GetCurrentSerieChecked(plSerie) == 0 && plSerie)
    {
        // The question is put together from text 6, text 7 only if the series holds samples, and
        // text 8.
        String alQuestion = amTexts[6];
        if (plSerie->GetNrOfSamples() != 0)
            alQuestion += amTexts[7];
        alQuestion += amTexts[8];
        if (QueryBox(this, QUERY_YES_NO, alQuestion).Execute() == RET_YES)
        {
            pmJob->RemoveCurrentSerie();
            FillSeriesList();
        }
    }
    ShowCurrentSeries();
    // Deleting the last series has to disable the modify and delete buttons.
    EnableControls();
    return 0;
}

// Turns each chosen object that holds a measured value into a series of its own. Series added
// before the user stops the loading stay in the job, and the list is refilled once at the end for
// all of them.
long AuftragAendernWin::LoadFromHueRelay(void*)
{
    if (!pmJob || amReadOnly)
        return 0;
    FlagSet alTypes(MEASURED_VALUE_TYPE, OBJECT_TYPES);
    alTypes | SAMPLE_WITH_TOLERANCE_TYPE | STANDARD_TYPE;
    std::vector<boost::shared_ptr<objectId>> alChosen;
    if (!HueRelay::Instance().GetObject(this, alTypes, alChosen, true, true))
        return 0;

    MeasuringCondition alJobCondition;
    pmJob->GetMeasuringCondition(alJobCondition);
    const Toleranz alDefault = DefaultTolerance();
    unsigned char alJobOptions = 0;
    ReadJobOptions(alJobOptions);

    bool alStop = false;
    for (const boost::shared_ptr<objectId>& rlObject : alChosen)
    {
        auto* plValue = dynamic_cast<TPtMesswert*>(rlObject.get());
        if (!plValue)
            continue;
        // Only a stored object has a source to be refreshed from.
        if (rlObject->GetIsStored())
            rlObject->Refresh();
        const MeasuringCondition alCondition = plValue->GetMeasuringCondition();
        // A spectrum can be evaluated for any illuminant and observer, so only its physical
        // conditions have to match. Lab values are already tied to one illuminant and observer, so
        // the whole condition must be equal. A value that is neither always leads to the question.
        const bool alMatches =
            (plValue->IsSpectrum() && alCondition.GetPhysicalConditions() == alJobCondition.GetPhysicalConditions()) ||
            (plValue->IsLab() && alCondition == alJobCondition);
        if (!AskConditionMismatch(!alMatches, alStop))
        {
            if (alStop)
                break;
            continue;
        }
        // The chosen object itself is changed, not a copy, and this must happen before the series
        // is built from it.
        plValue->SetMeasuringCondition(alJobCondition);
        auto plSerie = boost::make_shared<Serie>(*plValue);
        const int alType = rlObject->GetType();
        const auto* plWithTolerance = dynamic_cast<const SampleMitToleranz*>(rlObject.get());
        // The object's own tolerance is used only if its type carries one, the cast succeeds and
        // the job options are 0. In all other cases the user's default is taken.
        if ((alType == int(STANDARD_TYPE) || alType == int(SAMPLE_WITH_TOLERANCE_TYPE)) && plWithTolerance &&
            alJobOptions == 0)
            plSerie->SetToleranz(plWithTolerance->GetToleranz());
        else
            plSerie->SetToleranz(alDefault);
        pmJob->AddSerie(plSerie);
    }
    FillSeriesList();
    return 0;
}

// Yes takes the value, No skips just this one, and any other answer, such as Cancel, also sets
// rxStop. The flag is cleared first, so an earlier answer cannot end the loop. With axAsk false no
// box appears and the value is taken.
bool AuftragAendernWin::AskConditionMismatch(bool axAsk, bool& rxStop)
{
    rxStop = false;
    if (!axAsk)
        return true;
    switch (WarningBox(this, WARNING_YES_NO_CANCEL, amTexts[11] + "\n\n" + amTexts[12]).Execute())
    {
    case RET_YES: return true;
    case RET_NO: return false;
    default: rxStop = true; return false;
    }
}
