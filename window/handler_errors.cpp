/*
 * Turns a captured exception into the text of an error box.
 */
#include "window/handler_errors.h"

#include <stdexcept>

#include "platform/text_routines.h"

namespace tb::window {

void ShowHandlerError(ErrorBoxView& view, const std::exception_ptr& error) {
  std::string message;
  try {
    // Rethrowing lets the handlers below tell the types apart; error must not be null.
    std::rethrow_exception(error);
  } catch (const std::exception& caught) {
    message = caught.what();
  } catch (...) {
    message = "Unknown error";
  }
  view.ShowError(kApplicationTitle, ErrorBoxText(message));
}

}  // namespace tb::window
