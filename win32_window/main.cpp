// Sobesednik for Windows: the window over the phrase base that the location
// rule of base_location.h chooses: Base in the folder in which the program
// starts, or else the user's own in the application data folder, made from
// the starter base beside the program at the first start.
#include <windows.h>

#include <commctrl.h>

#include "base_dialog.h"
#include "base_folder.h"
#include "base_location.h"
#include "main_window.h"
#include "starter_base.h"
#include "texts.h"
#include "transcript.h"
#include "wide_text.h"

namespace {

void showFailure(const std::string& message) {
  MessageBoxW(nullptr, sobesednik::win32::wide(message).c_str(),
              sobesednik::win32::wide(sobesednik::text::applicationTitle()).c_str(),
              MB_OK | MB_ICONERROR);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  using namespace sobesednik;
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  if (!win32::Transcript::loadLibrary() || !win32::MainWindow::registerClass(instance)) {
    showFailure("Msftedit.dll");
    return 1;
  }

  Env& env = defaultEnv();
  const BaseLocationInputs inputs = processBaseInputs(env);
  const BaseLocation where = locateBase(inputs, env);
  // A base that cannot be made is explained first; the window then meets the
  // missing files as it always does.
  if (where.error) showFailure(text::baseLocationError(*where.error));

  BaseFolder folder(where.location, env);
  win32::MainWindow* window = win32::MainWindow::create(instance, folder, show);
  if (window == nullptr) return 1;
  if (!where.error && where.location != inputs.currentFolder)
    window->showBaseFolder(text::baseFolderNotice(where));

  HWND hwnd = window->handle();
  HACCEL accelerators = window->accelerators();
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (TranslateAcceleratorW(hwnd, accelerators, &message)) continue;
    if (win32::baseDialogMessage(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
