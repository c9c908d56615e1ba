// CConverterApp: the application object of Vorlix.exe. Its start-up shows the
// main dialog and the program ends when the dialog does.
#pragma once

#include "ui/win_app.h"

class CConverterApp : public CWinApp {
public:
    BOOL InitInstance() override;
};

extern CConverterApp theApp;
