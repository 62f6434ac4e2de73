#pragma once
// Resource ids shared by the resource scripts and the code.

#define IDI_PROGRAM 101

// The pointing hand over the link labels of the version box.
#define IDC_HAND_CURSOR 101

// Hidden pictures of the main window, each on the light grey 192, 192, 192
// that is drawn transparent.
#define IDB_PIN_ON 201
#define IDB_PIN_OFF 202
#define IDB_ARROW_LEFT 203
#define IDB_ARROW_RIGHT 204
#define IDB_MISSING_TARGET 205

// The 16 x 16 pictures of the pop-up menus: picture n is IDB_MENU_IMAGE_0 + n.
// Pictures 1 to 5 lie on 191, 191, 191, the others on 192, 192, 192.
#define IDB_MENU_IMAGE_0 300
#define IDB_MENU_IMAGE_1 301
#define IDB_MENU_IMAGE_2 302
#define IDB_MENU_IMAGE_3 303
#define IDB_MENU_IMAGE_4 304
#define IDB_MENU_IMAGE_5 305
#define IDB_MENU_IMAGE_6 306
#define IDB_MENU_IMAGE_7 307
#define IDB_MENU_IMAGE_8 308
#define IDB_MENU_IMAGE_9 309
#define IDB_MENU_IMAGE_10 310
#define IDB_MENU_IMAGE_11 311
#define IDB_MENU_IMAGE_12 312
#define IDB_MENU_IMAGE_13 313
#define IDB_MENU_IMAGE_14 314
#define IDB_MENU_IMAGE_COUNT 15
