/*
 * Stores a word, resizing first so that the index exists.
 */
#include "platform/base/DynArray.h"

void DynArray::Put(size_t axPos, intptr_t axWord)
{
    if (axPos >= amWords.size())
        amWords.resize(axPos + 1, 0);
    amWords[axPos] = axWord;
}
