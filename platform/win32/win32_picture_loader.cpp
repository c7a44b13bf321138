/*
 * Loads pictures through OLE, draws them on a memory canvas and reads the canvas back as pixels.
 * load yields a counted IPicture reference, which release gives up; createCanvas yields a Canvas,
 * which releaseCanvas frees. In between, fill prepares the background, render draws over it and
 * read copies the result out. The picture and canvas handles are plain pointers cast back by
 * asPicture and asCanvas, so each must come from this loader.
 */
#include "platform/win32/win32_picture_loader.h"

#include <windows.h>
#include <ole2.h>
#include <olectl.h>

#include "platform/win32/window_dc.h"

namespace ovra::platform {
namespace {

// A canvas: the memory DC, its bitmap and the bitmap it replaced in the DC.
struct Canvas {
  HDC dc;
  HBITMAP bitmap;
  // Selected back into the DC while the bitmap is read and before it is deleted.
  HGDIOBJ previous;
};

IPicture* asPicture(PictureHandle picture) { return static_cast<IPicture*>(picture); }
Canvas* asCanvas(CanvasHandle canvas) { return static_cast<Canvas*>(canvas); }

// Consumes the reference passed in: it is released whether or not the object offers IPicture, and
// the caller owns only the returned one.
IPicture* pictureFrom(IUnknown* unknown) {
  if (!unknown) return nullptr;
  IPicture* picture = nullptr;
  if (FAILED(unknown->QueryInterface(IID_IPicture, reinterpret_cast<void**>(&picture)))) picture = nullptr;
  unknown->Release();
  return picture;
}

// Where OleLoadPictureFile is missing (E_NOTIMPL, as in Wine): the file's bytes as a stream.
IUnknown* loadFromStream(const wchar_t* path) {
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  LARGE_INTEGER size{};
  HGLOBAL memory = nullptr;
  // Empty files are turned away, and the upper bound keeps the size within the DWORD that ReadFile
  // takes and the LONG that OleLoadPicture takes.
  if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart < 0x7FFFFFFF)
    memory = GlobalAlloc(GMEM_MOVEABLE, SIZE_T(size.QuadPart));
  DWORD got = 0;
  void* bytes = memory ? GlobalLock(memory) : nullptr;
  // A short read counts as failure, so a partly filled block never reaches the decoder.
  const bool read = bytes && ReadFile(file, bytes, DWORD(size.QuadPart), &got, nullptr) &&
                    got == DWORD(size.QuadPart);
  if (bytes) GlobalUnlock(memory);
  CloseHandle(file);
  IStream* stream = nullptr;
  // TRUE hands the memory to the stream, but only once the stream exists. Until then it is freed
  // here.
  if (!read || FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
    if (memory) GlobalFree(memory);
    return nullptr;
  }
  IUnknown* unknown = nullptr;
  if (FAILED(OleLoadPicture(stream, LONG(got), FALSE, IID_IUnknown, reinterpret_cast<void**>(&unknown))))
    unknown = nullptr;
  stream->Release();  // frees the memory too
  return unknown;
}

}  // namespace

// S_OK is the one result that leaves a count for uninitialize. When the thread already runs
// another threading model, CoInitialize fails and adds no count, so false is right there too.
bool Win32PictureLoader::initialize() {
  const HRESULT result = CoInitialize(nullptr);
  if (result == S_FALSE) CoUninitialize();  // COM was on already: this call's count is given back
  return result == S_OK;
}

void Win32PictureLoader::uninitialize() { CoUninitialize(); }

PictureHandle Win32PictureLoader::load(const std::u16string& path) {
  const wchar_t* wide = reinterpret_cast<const wchar_t*>(path.c_str());
  BSTR name = SysAllocString(wide);
  if (!name) return nullptr;
  VARIANT file;
  VariantInit(&file);
  file.vt = VT_BSTR;
  file.bstrVal = name;
  LPDISPATCH dispatch = nullptr;
  const HRESULT result = OleLoadPictureFile(file, &dispatch);
  // Frees `name` as well, since the variant holds it. `wide` points into `path` and stays usable
  // for the stream attempt.
  VariantClear(&file);
  if (result == E_NOTIMPL) return pictureFrom(loadFromStream(wide));
  return SUCCEEDED(result) ? pictureFrom(dispatch) : nullptr;
}

// Both values are fetched into locals first, so the outputs stay untouched if either call fails.
bool Win32PictureLoader::size(PictureHandle picture, int32_t& hmWidth, int32_t& hmHeight) {
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  if (FAILED(asPicture(picture)->get_Width(&width)) || FAILED(asPicture(picture)->get_Height(&height)))
    return false;
  hmWidth = width;
  hmHeight = height;
  return true;
}

void Win32PictureLoader::release(PictureHandle picture) {
  if (picture) asPicture(picture)->Release();
}

bool Win32PictureLoader::screenResolution(int32_t& perInchX, int32_t& perInchY) {
  const WindowDc screen(nullptr);
  if (!screen.get()) return false;
  perInchX = GetDeviceCaps(screen.get(), LOGPIXELSX);
  perInchY = GetDeviceCaps(screen.get(), LOGPIXELSY);
  return perInchX > 0 && perInchY > 0;
}

// The bitmap is made compatible with the screen DC, not the new memory DC, which starts with a
// monochrome bitmap and would yield a monochrome canvas.
CanvasHandle Win32PictureLoader::createCanvas(int32_t width, int32_t height) {
  const WindowDc screen(nullptr);
  if (!screen.get()) return nullptr;
  HDC dc = CreateCompatibleDC(screen.get());
  HBITMAP bitmap = dc ? CreateCompatibleBitmap(screen.get(), width, height) : nullptr;
  if (!bitmap) {
    if (dc) DeleteDC(dc);
    return nullptr;
  }
  // SelectObject returns the bitmap it displaces, which becomes `previous`.
  return new Canvas{dc, bitmap, SelectObject(dc, bitmap)};
}

bool Win32PictureLoader::fill(CanvasHandle canvas, int32_t width, int32_t height, bool dcBrush,
                              uint32_t colorRef) {
  HDC dc = asCanvas(canvas)->dc;
  RECT all{0, 0, width, height};
  // The stock gray brush ignores `colorRef`.
  if (!dcBrush) return FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH))) != 0;
  // Windows 98 has no DC brush: looked up at run time.
  using SetBrushColor = COLORREF(WINAPI*)(HDC, COLORREF);
  const auto setColor = reinterpret_cast<SetBrushColor>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("gdi32.dll"), "SetDCBrushColor")));
  // The color must be set in the DC before DC_BRUSH paints with it. False here leaves the canvas
  // unfilled, and the caller can still fill with dcBrush false.
  if (!setColor || setColor(dc, colorRef) == CLR_INVALID) return false;
  return FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(DC_BRUSH))) != 0;
}

// For a picture 2540 units high, the source runs from 2540 down to 0. Width and height are
// stretched independently, so keeping the proportions is up to the caller.
bool Win32PictureLoader::render(PictureHandle picture, CanvasHandle canvas, int32_t width,
                                int32_t height, int32_t hmWidth, int32_t hmHeight) {
  // HIMETRIC runs upward: the source starts at the top edge with a negative height.
  return SUCCEEDED(asPicture(picture)->Render(asCanvas(canvas)->dc, 0, 0, width, height, 0, hmHeight,
                                              hmWidth, -hmHeight, nullptr));
}

bool Win32PictureLoader::read(CanvasHandle canvas, int32_t width, int32_t height, uint32_t* pixels) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  Canvas* c = asCanvas(canvas);
  // GetDIBits wants the bitmap not selected into a DC.
  SelectObject(c->dc, c->previous);
  const int rows = GetDIBits(c->dc, c->bitmap, 0, UINT(height), pixels, &info, DIB_RGB_COLORS);
  // Selects the bitmap again even when reading failed, so the canvas can still be drawn on and
  // releaseCanvas finds its usual state.
  c->previous = SelectObject(c->dc, c->bitmap);
  return rows == height;
}

void Win32PictureLoader::releaseCanvas(CanvasHandle canvas) {
  Canvas* c = asCanvas(canvas);
  if (!c) return;
  // A bitmap cannot be deleted while it is selected into a DC, so the displaced one goes back
  // first.
  SelectObject(c->dc, c->previous);
  DeleteObject(c->bitmap);
  DeleteDC(c->dc);
  delete c;
}

}  // namespace ovra::platform
