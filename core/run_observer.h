// RunObserver: how a conversion run reports status, progress and preview
// pixels to its front end. Every report is ignored unless a front end takes
// it, so an observer overrides only what it shows.
#pragma once

#include <cstdint>
#include <string>

class RunObserver {
public:
    virtual ~RunObserver() = default;

    // Replaces the status text; shown before the call returns, since the run
    // holds the thread until it ends.
    virtual void ShowStatus(const std::string& /*text*/) {}
    virtual void SetProgressPosition(int /*position*/) {}
    virtual void SetProgressStep(int /*step*/) {}
    // Empty at low, full at high.
    virtual void SetProgressRange(std::uint16_t /*low*/, std::uint16_t /*high*/) {}
    virtual void StepProgress() {}

    // The preview area: BeginPreview before the first pixel of an image,
    // EndPreview after its last. Pixels count from the area's top-left corner;
    // colour is 0x00BBGGRR.
    virtual void BeginPreview() {}
    virtual void PlotPreviewPixel(std::int32_t /*x*/, std::int32_t /*y*/, std::uint32_t /*colour*/) {}
    virtual void EndPreview() {}

    // Something Jedi Knight will draw wrongly or refuse, found in the file
    // at path (an input, or the colormap); text says what.
    virtual void ShowWarning(const std::string& /*path*/, const std::string& /*text*/) {}

    // With strict settings: the input at path is not converted, since the
    // engine would misread or crash on its material; text says why (one call
    // for each reason).
    virtual void ShowRefusal(const std::string& /*path*/, const std::string& /*text*/) {}

    // Every output has taken its place: a GOB is written from here on, even
    // when the run is stopped at its last status.
    virtual void OutputsPlaced() {}

    // False for a front end without a preview area: the run then draws no
    // preview at all, which saves a call per pixel of every image.
    virtual bool ShowsPreview() const { return true; }
};
