#pragma once

#include "counter/favoritepageprovider.h"

/// The damaged-products screen's pick list, kept above the screen for the run as the favourite
/// setup's is: a list that was showing when the screen closed shows again when it is next opened.
class DamagePageProvider : public FavoritePageProvider
{
    Q_OBJECT
public:
    using FavoritePageProvider::FavoritePageProvider;

    /// Whether the pick list shows in place of the chosen list; set by the screen, which
    /// redraws itself (no notification).
    bool isResultVisible() const { return showSearchList(); }
    void setResultVisible(bool visible) { setShowSearchList(visible); }
};
