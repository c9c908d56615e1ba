/*
 * Keeps the settings record and the controls in step and hands the record to the conversion run,
 * with the dialog itself as observer. The constructor makes the defaults, OnInitDialog and
 * OnShowWindow write them into the controls, and edit notifications carry later changes back. The
 * run occupies the dialog's own thread until it returns, and its calls come back here as status,
 * progress and preview updates. Preview pixels need the device context that BeginPreview acquires
 * and EndPreview releases.
 */
#include "ui/converter_dlg.h"

#include "core/conversion_run.h"
#include "io/out_of_memory.h"
#include "ui/about_dlg.h"
#include "ui/dialog_values.h"
#include "ui/program_module.h"
#include "ui/resource.h"

#include <commdlg.h>

CConverterDlg::CConverterDlg(HWND parent, CommandHandler* fallback)
    : CDialog(IDD_VORLIX_DIALOG, parent, fallback),
      m_hIcon(::LoadIconA(ResourceInstance(), MAKEINTRESOURCEA(IDR_MAINFRAME))) {
    // The directory comes first because the default settings are built from it.
    m_defaultDirectory = DefaultDirectoryFromExePath(ModulePath());
    m_settings = DefaultSettings(m_defaultDirectory);
}

// Runs at WM_INITDIALOG and again from CDialog::OnOK; it only rebinds window handles, so a repeat
// changes no value.
void CConverterDlg::DoDataExchange() {
    DDX_Control(m_hWnd, IDC_DIRECTORY, m_directoryEdit);
    DDX_Control(m_hWnd, IDC_PALETTE, m_paletteEdit);
    DDX_Control(m_hWnd, IDC_COLORMAP, m_colormapEdit);
    DDX_Control(m_hWnd, IDC_CONVERT_COLOURS, m_convertColoursCheck);
    DDX_Control(m_hWnd, IDC_MIPMAPS, m_mipmapsEdit);
    DDX_Control(m_hWnd, IDC_MIPMAPS_SPIN, m_mipmapsSpin);
    DDX_Control(m_hWnd, IDC_COLOUR_WEIGHT, m_colourWeightEdit);
    DDX_Control(m_hWnd, IDC_STATUS, m_statusLine);
    DDX_Control(m_hWnd, IDC_PROGRESS, m_progress);
    DDX_Control(m_hWnd, IDC_PREVIEW, m_preview);
}

BOOL CConverterDlg::OnInitDialog() {
    // The base call binds the controls; until then their handles are null and the texts below
    // would reach no window.
    CDialog::OnInitDialog();
    AddAboutEntry();
    ::SendMessageA(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    ::SendMessageA(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    // Each edit's EN_CHANGE copies the text straight back into its setting.
    m_directoryEdit.SetWindowText(m_defaultDirectory);
    m_paletteEdit.SetWindowText(m_settings.palettePath);
    m_colormapEdit.SetWindowText(m_settings.colormapPath);
    m_convertColoursCheck.SetCheck(m_settings.convertColours ? BST_CHECKED : BST_UNCHECKED);
    // The dialog manager gives the focus to the first tab stop, Convert.
    return TRUE;
}

void CConverterDlg::AddAboutEntry() {
    const HMENU systemMenu = ::GetSystemMenu(m_hWnd, FALSE);
    if (systemMenu == nullptr) return;
    const std::string text = LoadResourceString(IDS_ABOUTBOX);
    // Leaving before the separator is appended keeps a stray line out of the menu when there is no
    // text.
    if (text.empty()) return;
    ::AppendMenuA(systemMenu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(systemMenu, MF_STRING, IDM_ABOUTBOX, text.c_str());
}

bool CConverterDlg::OnMessage(UINT message, WPARAM wParam, LPARAM, INT_PTR& result) {
    switch (message) {
    case WM_SHOWWINDOW:
        OnShowWindow();
        // OnShowWindow has already run the default processing through Default(); answering FALSE
        // would make the dialog manager run it again.
        result = TRUE;
        return true;
    case WM_SYSCOMMAND:
        // Dispatch uses result only when the handler returns true, so setting it ahead of the call
        // does no harm when the command is declined.
        result = TRUE;
        return OnSysCommand(wParam);
    case WM_PAINT:
        result = TRUE;
        return OnPaint();
    case WM_QUERYDRAGICON:
        // One of the messages whose answer is the dialog procedure's result.
        result = reinterpret_cast<INT_PTR>(m_hIcon);
        return true;
    default:
        return false;
    }
}

void CConverterDlg::OnShowWindow() {
    // Shown or hidden alike.
    Default();
    m_mipmapsSpin.SetRange(mipmapSpinLowest, mipmapSpinHighest);
    m_mipmapsEdit.SetWindowText(StartingMipmapText());
    m_colourWeightEdit.SetWindowText(FormatColourWeight(m_settings.colourWeight));
}

bool CConverterDlg::OnSysCommand(WPARAM command) {
    // Windows uses the low four bits of a system command itself, so they are masked off before
    // comparing: 0xF012 becomes 0xF010.
    if ((command & 0xFFF0) != IDM_ABOUTBOX) return false;
    CAboutDlg about(m_hWnd, Fallback());
    about.DoModal();
    return true;
}

bool CConverterDlg::OnPaint() {
    // Only the minimised window is drawn here. Declining before BeginPaint leaves the update
    // region intact for the default painting.
    if (!::IsIconic(m_hWnd)) return false;
    const PaintDc paint(m_hWnd);
    ::SendMessageA(m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(paint.Get()), 0);
    const int iconWidth = ::GetSystemMetrics(SM_CXICON);
    const int iconHeight = ::GetSystemMetrics(SM_CYICON);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const int x = CentredIconOffset(client.right - client.left, iconWidth);
    const int y = CentredIconOffset(client.bottom - client.top, iconHeight);
    ::DrawIcon(paint.Get(), x, y, m_hIcon);
    return true;
}

bool CConverterDlg::OnCommand(WORD id, WORD code, HWND control) {
    // The edits' texts go into the settings as typed, at every change.
    if (code == EN_CHANGE) {
        CControl edit;
        // CControl only borrows the handle, so the edit outlives this temporary object.
        edit.Attach(control);
        if (ApplyEditText(m_settings, id, edit.GetWindowText())) return true;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_CONVERT: OnConvert(); return true;
        case IDC_BROWSE_PALETTE:
            ChooseFile(IDC_PALETTE, m_paletteEdit, "Choose Palette File",
                       FileFilter("Dark Forces Palette (*.pal)", "*.PAL"));
            return true;
        case IDC_BROWSE_COLORMAP:
            ChooseFile(IDC_COLORMAP, m_colormapEdit, "Choose Colormap File",
                       FileFilter("Jedi Knight CMP (*.cmp)", "*.CMP"));
            return true;
        default: break;
        }
    }
    // The base class handles OK and Cancel; what it declines too goes from Dispatch to the
    // fallback handler.
    return CDialog::OnCommand(id, code, control);
}

void CConverterDlg::ChooseFile(int editId, CEdit& edit, const char* title,
                               const std::string& filter) {
    // The call reads this buffer as the initial file name, so it must start empty. Its size
    // includes the terminating null, and a path that does not fit makes the call fail.
    char path[MAX_PATH] = {};
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = m_hWnd;
    dialog.hInstance = ResourceInstance();
    dialog.lpstrFilter = filter.c_str();
    // Filters are counted from 1.
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path;
    dialog.nMaxFile = sizeof path;
    dialog.lpstrTitle = title;
    dialog.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER;
    // Cancelled (or failed): everything stays as it was.
    if (!::GetOpenFileNameA(&dialog)) return;
    ApplyEditText(m_settings, editId, path);
    // Its EN_CHANGE stores the same text again.
    edit.SetWindowText(path);
}

void CConverterDlg::OnConvert() {
    // Clicks on the check box are not tracked, so its state enters the settings here, just before
    // the run reads them.
    m_settings.convertColours = m_convertColoursCheck.GetCheck() != 0;
    // However the run ends, the preview's device context goes back with it.
    struct ReleaseAtEnd {
        ClientDc& dc;
        // Also runs when an exception leaves the run on its way to Dispatch. After a normal
        // EndPreview nothing is held and Release returns at once.
        ~ReleaseAtEnd() { dc.Release(); }
    } previewDc{m_previewDc};
    RunConversion(m_settings, *this);
}

void CConverterDlg::ShowStatus(const std::string& text) {
    m_statusLine.SetWindowText(text);
    // No paint message is dispatched while the run holds the thread.
    ::UpdateWindow(m_statusLine.m_hWnd);
}

void CConverterDlg::SetProgressPosition(int position) { m_progress.SetPos(position); }

void CConverterDlg::SetProgressStep(int step) { m_progress.SetStep(step); }

// Both limits travel in one 32-bit message parameter, hence 16 bits each.
void CConverterDlg::SetProgressRange(std::uint16_t low, std::uint16_t high) {
    m_progress.SetRange(low, high);
}

void CConverterDlg::StepProgress() { m_progress.StepIt(); }

// The exception abandons the run and reaches Dispatch, which shows it. A repeated call leaks
// nothing, since Acquire first releases the context it holds.
void CConverterDlg::BeginPreview() {
    // Without a device context there is nothing to draw with: GDI has run out.
    if (!m_previewDc.Acquire(m_preview.m_hWnd)) ThrowOutOfMemory();
}

// Coordinates count from the preview control's top-left corner. A COLORREF has red in its low
// byte, so 0x0000FF is pure red and 0xFF0000 pure blue.
void CConverterDlg::PlotPreviewPixel(std::int32_t x, std::int32_t y, std::uint32_t colour) {
    ::SetPixel(m_previewDc.Get(), x, y, static_cast<COLORREF>(colour));
}

void CConverterDlg::EndPreview() { m_previewDc.Release(); }
