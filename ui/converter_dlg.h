// CConverterDlg: the main dialog (template 102). It keeps one
// ConversionSettings record equal to its edits, runs a conversion when Convert
// is pressed and serves that run as its RunObserver: status line, progress
// bar and preview area.
#pragma once

#include "core/conversion_settings.h"
#include "core/run_observer.h"
#include "ui/command_handler.h"
#include "ui/controls.h"
#include "ui/device_context.h"
#include "ui/dialog.h"

#include <string>

class CConverterDlg : public CDialog, public RunObserver {
public:
    // Takes the defaults from the folder that holds the executable. fallback
    // gets the commands the dialog and its About box leave unhandled.
    CConverterDlg(HWND parent, CommandHandler* fallback);

    const ConversionSettings& Settings() const { return m_settings; }

    // RunObserver, on the dialog's controls.
    void ShowStatus(const std::string& text) override;
    void SetProgressPosition(int position) override;
    void SetProgressStep(int step) override;
    void SetProgressRange(std::uint16_t low, std::uint16_t high) override;
    void StepProgress() override;
    void BeginPreview() override;
    void PlotPreviewPixel(std::int32_t x, std::int32_t y, std::uint32_t colour) override;
    void EndPreview() override;

protected:
    void DoDataExchange() override;
    BOOL OnInitDialog() override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;
    bool OnCommand(WORD id, WORD code, HWND control) override;

private:
    void AddAboutEntry();
    void OnShowWindow();
    bool OnSysCommand(WPARAM command);
    bool OnPaint();
    void OnConvert();
    // Asks for a file; a confirmed one becomes the setting of edit editId and
    // that edit's text.
    void ChooseFile(int editId, CEdit& edit, const char* title, const std::string& filter);

    ConversionSettings m_settings;
    std::string m_defaultDirectory;
    HICON m_hIcon;
    ClientDc m_previewDc;  // held from BeginPreview to EndPreview

    CEdit m_directoryEdit;
    CEdit m_paletteEdit;
    CEdit m_colormapEdit;
    CButton m_convertColoursCheck;
    CEdit m_mipmapsEdit;
    CSpinButtonCtrl m_mipmapsSpin;
    CEdit m_colourWeightEdit;
    CStatic m_statusLine;
    CProgressCtrl m_progress;
    CStatic m_preview;
};
