/*
 * Replaces separators one for one in a copy, so "\r\n" becomes two blanks.
 */
#include "views/base/ExportText.h"

String ExportField(const String& rxName)
{
    String alText = rxName;
    for (uint16_t i = 0; i < alText.Len(); ++i)
        if (alText[i] == u'\t' || alText[i] == u'\r' || alText[i] == u'\n')
            alText.SetChar(i, u' ');
    return alText;
}
