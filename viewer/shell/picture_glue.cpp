/*
 * Joins the picture code to the viewer: it loads a picture, describes it to the screen as an image
 * layer, and zooms or moves it. Loading, zooming, dragging and placing all take the work area from
 * pictureAreaOf, computed afresh from the current geometry. They share the view kept in the
 * viewer's picture, whose size and offsets showPicture copies into the layer.
 */
#include "viewer/shell/picture_glue.h"

#include "viewer/images/picture_transparency.h"
#include "viewer/shell/program_directory.h"

namespace ovra::viewer::shell {

bool pictureShown(const Viewer& v) {
  return v.picture.loaded && v.view.nature == viewing::FileNature::Graphic &&
         v.view.viewType == viewing::ViewType::Graphic;
}

// Without a heartbeat this returns false, and leave does nothing.
bool HeartbeatBracket::enter(const std::string& pathUtf8) {
  return viewer_.heartbeat && viewer_.heartbeat->enter(os_.files, viewer_.directory.path(kHeartbeatFile), os_.clock,
                                                       viewer_.switches.renameDamagedImages, pathUtf8);
}

void HeartbeatBracket::leave() {
  if (viewer_.heartbeat) viewer_.heartbeat->leave(os_.files, viewer_.directory.path(kHeartbeatFile));
}

bool ViewerPictureLoader::loadPicture(viewing::FileViewState& state, const viewing::ViewerBuffers& buffers) {
  // All three services are dereferenced just below, so a missing one has to end the load here.
  if (!os_.heap || !os_.dibs || !os_.pictures) return false;
  images::PictureServices services{*os_.heap, os_.files, *os_.pictures, bracket_, *os_.dibs, nullptr, os_.self};
  const images::PictureFile file{buffers.fileWindow, state.windowBytes, state.fileSize, state.pathWide,
                                 state.pathUtf8, state.imageExtension};
  return images::loadPicture(viewer_.picture, services, file, pictureAreaOf(viewer_));
}

images::PictureArea pictureAreaOf(const Viewer& v) {
  const screen::ScreenGeometry& g = v.screen.geometry;
  images::PictureArea area;
  // Cells become pixels: 80 columns of 8 pixels give a width of 640. The height counts the work
  // area's rows only.
  area.width = g.columns * g.cellWidth;
  area.height = g.workAreaRows * g.cellHeight;
  // The mask keeps the low 24 bits, so 0xFF102030 becomes 0x102030.
  area.background = v.screen.colors.active()[screen::kThumbEntry].background & 0xFFFFFF;
  area.dcBrushKey = v.osFamily != OsFamily::Win9x;
  return area;
}

void showPicture(Viewer& v) {
  screen::ImageLayer& layer = v.screen.image;
  if (!pictureShown(v)) {
    // A fresh layer drops the earlier pixel pointer, so the screen keeps no reference to a picture
    // that is no longer shown.
    layer = screen::ImageLayer{};
    return;
  }
  const images::PictureView& view = v.picture.view;
  layer.pixels = images::shownPixels(v.picture.block, view);
  layer.width = int(view.width);
  layer.height = int(view.height);
  layer.stride = int(view.width);
  layer.offsetX = view.panX;
  layer.offsetY = view.panY;
  layer.keyedTransparency = images::keyedTransparency(v.picture.format);
}

bool zoomPictureCommand(Viewer& v, bool in) {
  if (!pictureShown(v)) return false;
  images::PictureView& view = v.picture.view;
  if (!(in ? images::zoomIn(v.picture.block, view) : images::zoomOut(v.picture.block, view))) return false;
  placePictureInLayout(v);
  return true;
}

bool panPictureCommand(Viewer& v, int dx, int dy) { return dragPicture(v, -dx, dy); }

bool dragPicture(Viewer& v, int dx, int dy) {
  if (!pictureShown(v)) return false;
  const images::PictureArea area = pictureAreaOf(v);
  images::PictureView& view = v.picture.view;
  // The old offsets are kept because a drag may leave the view where it was; the caller redraws
  // only on true.
  const int x = view.panX, y = view.panY;
  // Screen rows run down, the picture's offset up from the work area's bottom.
  images::panPicture(view, dx, -dy, area.width, area.height);
  return view.panX != x || view.panY != y;
}

void placePictureInLayout(Viewer& v) {
  // Only loading is tested, not pictureShown, so a picture hidden behind another view type is
  // recentered too.
  if (!v.picture.loaded) return;
  const images::PictureArea area = pictureAreaOf(v);
  images::placePicture(v.picture.view, area.width, area.height);
}

}  // namespace ovra::viewer::shell
