/*
 * Resets the advert notification, then requests a banner if none is visible.
 */
#include "shell/car_adverts.h"

#include "engine/platform/adverts.h"

namespace nl {

void HearUpsideDownCheck() {
    Adverts::ResetNotification();
    if (!Adverts::bannerVisible()) Adverts::ShowBanner();
}

}  // namespace nl
