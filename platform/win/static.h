// WC_STATIC: a line of text (SS_TEXT, left, centred or right aligned), a group box (SS_GROUPBOX) or
// the icon of a pointer resource (SS_ICON, text "#id"), sized to the icon when created without a size.
#pragma once
