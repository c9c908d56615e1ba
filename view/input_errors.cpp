#include "view/input_errors.h"

#include "cmdline/program_basics.h"
#include "view/view_error.h"
#include "io/file_error.h"
#include "io/message_table.h"
#include "io/out_of_memory.h"

#include <new>

namespace {

const std::string& FileOf(const CException& error, const std::string& path) {
    return error.fileInHand.empty() ? path : error.fileInHand;
}

std::string TextOrInternal(const CException& error) {
    const std::string message = error.MessageText();
    return message.empty() ? VORLIX_TEXT_INTERNAL_ERROR : message;
}

}  // namespace

bool ForFile(const std::string& path, const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (FileError& error) {
        if (error.fileName.empty()) error.fileName = FileOf(error, path);
        ReportError(TextOrInternal(error));
    } catch (const ViewError& error) {
        ReportError(error.NamesNoFile() ? FileOf(error, path) + ": " + error.Text() : TextOrInternal(error));
    } catch (const OutOfMemory& error) {
        const std::string message = error.MessageText();
        ReportError(message.empty() ? VORLIX_TEXT_INTERNAL_ERROR : FileOf(error, path) + ": " + message);
    } catch (const CException& error) {
        ReportError(TextOrInternal(error));
    } catch (const std::bad_alloc&) {
        ReportError(path + ": " + VORLIX_TEXT_OUT_OF_MEMORY);
    }
    return false;
}
