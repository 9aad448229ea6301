// Draws the services' full-screen views: the house advert with its countdown, close button and
// test badge, and the social view's list with the reached rows marked.
#pragma once

namespace vox {

class AdOverlay;
class Painter;
class SocialOverlay;

class OverlayPainter {
  public:
    static void drawAd(Painter& p, const AdOverlay& ad);
    static void drawSocial(Painter& p, const SocialOverlay& view);
};

}  // namespace vox
