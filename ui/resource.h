// Resource and control numbers of Vorlix.exe, shared by the resource script
// and the code. Plain definitions, so the resource compiler reads them too.
#pragma once

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_VORLIX_DIALOG 102
#define IDR_MAINFRAME 128

// The system-menu command of the About entry. Windows keeps the low four bits
// of a system command for itself, so the value is a multiple of 16.
#define IDM_ABOUTBOX 0x0010

// F1 asks the application for help through this command.
#define ID_HELP 0xE146

#define IDC_CONVERT 1000
#define IDC_PROGRESS 1002
#define IDC_STATUS 1003
#define IDC_DIRECTORY 1007
#define IDC_PALETTE 1008
#define IDC_BROWSE_PALETTE 1009
#define IDC_BROWSE_COLORMAP 1010
#define IDC_FILE_LIST 1012
#define IDC_PREVIEW 1013
#define IDC_COLORMAP 1014
#define IDC_CONVERT_COLOURS 1015
#define IDC_MIPMAPS 1018
#define IDC_MIPMAPS_SPIN 1019
#define IDC_COLOUR_WEIGHT 1020
