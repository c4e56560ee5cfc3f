/*
 * Scales sizes given at 96 dots per inch with MulDiv, builds the message font at a fixed 11-pixel
 * height, and applies the rectangle that WM_DPICHANGED suggests.
 */
#include "dpi_scale.h"

#include <cwchar>

namespace sobesednik::win32 {
namespace {

constexpr int kFontPixels = 11;

}  // namespace

int scaled(int pixels, UINT dpi) {
  // MulDiv rounds: 11 pixels at 144 dpi is 16.5, which gives 17.
  return MulDiv(pixels, static_cast<int>(dpi), 96);
}

LOGFONTW messageFont(UINT dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  LOGFONTW face{};
  if (SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi))
    face = metrics.lfMessageFont;
  else
    wcscpy(face.lfFaceName, L"MS Shell Dlg 2");
  // A negative height asks for the character height, not the cell height.
  face.lfHeight = -scaled(kFontPixels, dpi);
  return face;
}

void takeSuggestedPlace(HWND hwnd, LPARAM lParam) {
  const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
  SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
               suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace sobesednik::win32
