/*
 * Builds the message from translated texts, with the post-office name put in for %NAME%, and shows
 * it only when it is not empty.
 */
#include "app/SecondInstance.h"

#include "platform/base/Boxes.h"
#include "platform/instrument/SPMLib.h"
#include "platform/util/PostOffice.h"
#include "platform/util/TextSegment.h"

String AnotherInstanceText()
{
    const PostOffice* plOffice = PostOffice::Instance();
    if (!plOffice || !plOffice->IsNameTaken())
        return String();
    const TextSegment alTexts(String("MyApp"));
    String alText = alTexts[15];
    alText.SearchAndReplaceAll(String("%NAME%"), String(plOffice->GetName()));
    // Without a library instance the instrument is not mentioned at all.
    if (SPMLib::Instance() && !SPMLib::Instance()->IsConnected())
        alText += String("\n\n") + alTexts[16];
    return alText;
}

void TellOfAnotherInstance(Window* pxParent)
{
    const String alText = AnotherInstanceText();
    if (!alText.IsEmpty())
        InfoBox(pxParent, alText).Execute();
}
