/*
 * Both constructors hand their arguments straight to PushButton, whose image serves as the bitmap.
 */
#include "platform/util/ui/BitmapPushButton.h"

BitmapPushButton::BitmapPushButton(Window* pxParent, WinBits axStyle) : PushButton(pxParent, axStyle) {}

BitmapPushButton::BitmapPushButton(Window* pxParent, const ResId& rxId) : PushButton(pxParent, rxId) {}

BitmapPushButton::~BitmapPushButton() = default;
