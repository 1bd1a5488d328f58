/*
 * Adds an address field to the inherited name and information editor and insists on a name that is
 * not blank. A read-only Edit runs the inherited edit once; otherwise it runs in a loop inside a
 * transaction on the customer. The address waits in its field and reaches the customer only after
 * the commit, so Cancel has no address to put back.
 */
#include "dialogs/EditKunde.h"

#include "domain/Kunde.h"
#include "platform/base/Boxes.h"
#include "platform/util/HelpTopicFiles.h"
#include "platform/util/TextSegment.h"

#include <boost/shared_ptr.hpp>

#include <memory>

namespace
{
constexpr long cgHeight = 410;
constexpr long cgExtraHeight = 40;
// With a frame, centred (0x101); the edit field writes from the left whatever it is given.
constexpr WinBits cgAddressStyle = WB_BORDER | WB_CENTER;
} // namespace

bool IsBlank(const String& rxName)
{
    // An empty name counts as blank too, since the search then finds nothing either.
    return rxName.ToStdString().find_first_not_of(" \t\r\n") == std::string::npos;
}

EditKunde::EditKunde(Window* pxParent, const String& rxTitle)
    : ObjectIdEditor(pxParent, rxTitle, HelpIndex()), amTexts(String("EditKunde")), amAddressField(this, cgAddressStyle)
{
    const long alWidth = GetOutputSizePixel().Width();
    SetOutputSizePixel(Size(alWidth, cgHeight));
    FixedText& rlCaption = GetCaption();
    rlCaption.SetText(amTexts[0]);
    rlCaption.Show();
    // The address field stands as far below its caption as the information field below its label:
    // with those at 100 and 118 the distance is 18.
    const long alLabelToField = GetInfoField().GetPosPixel().Y() - GetInfoLabel().GetPosPixel().Y();
    amAddressField.SetPosSizePixel(rlCaption.GetPosPixel() + Point(0, alLabelToField), GetInfoField().GetSizePixel());
    amAddressField.Show();
    SetOutputSizePixel(Size(alWidth, cgHeight + cgExtraHeight));
    GetButtonBar().PlaceBottom();
    GetButtonBar().Align();
    ChangeHelpId(0, String(HelpTopicFiles::Entering_a_customer));
}

EditKunde::~EditKunde() = default;

bool EditKunde::Edit(Kunde& rxCustomer, bool axReadOnly)
{
    if (axReadOnly)
    {
        FixedText alAddress(this, cgAddressStyle);
        alAddress.SetPosSizePixel(amAddressField.GetPosPixel(), amAddressField.GetSizePixel());
        alAddress.SetText(String(rxCustomer.GetAddress()));
        alAddress.Show();
        amAddressField.Hide();
        // Points to a local control, so it has to be cleared before this block ends.
        pmReadOnlyAddress = &alAddress;
        edit(rxCustomer, true);
        pmReadOnlyAddress = nullptr;
        amAddressField.Show();
        // Nothing was changed: the caller has nothing to store.
        return false;
    }
    amAddressField.SetText(String(rxCustomer.GetAddress()));
    // Refused rounds write into the customer; Cancel puts all of it back.
    boost::shared_ptr<Kunde> plBefore(new Kunde);
    // The copy must be taken before the first round, while the customer still holds its old
    // contents.
    rxCustomer.CopyThisTo(*plBefore);
    rxCustomer.BeginTransaction(plBefore);
    // A customer is known by its name: the editor stays until it has one.
    for (;;)
    {
        bool alOk = false;
        try
        {
            alOk = edit(rxCustomer, false);
        }
        catch (...)
        {
            // An exception must not leave the transaction open, so it is ended before the
            // exception travels on.
            rxCustomer.AbortTransaction();
            throw;
        }
        if (!alOk)
        {
            rxCustomer.AbortTransaction();
            return false;
        }
        if (!IsBlank(rxCustomer.GetBezeichnung()))
            break;
        // The transaction stays open over this box; the next round starts from what the refused
        // one wrote.
        ErrorBox(this, WB_OK, TextSegment("Kunde")[12]).Execute();
    }
    rxCustomer.CommitTransaction();
    rxCustomer.SetAddress(amAddressField.GetText().ToStdString());
    return true;
}
