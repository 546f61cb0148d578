#pragma once

#include "counter/favoritepageprovider.h"
#include "scanning/cartsafterreplace.h"

/// The damaged-products screen's pick list, kept above the screen for the run as the favourite
/// setup's is: a list that was showing when the screen closed shows again when it is next opened.
class DamagePageProvider : public FavoritePageProvider
{
    Q_OBJECT
public:
    /// The pick list holds products of the shop's data by id: it is emptied whenever that data
    /// is replaced (ShopDataNotices), for a tap on a card of the replaced data would book its
    /// damage on whatever the new data holds under that id.
    explicit DamagePageProvider(QObject *parent = nullptr) : FavoritePageProvider(parent)
    {
        connect(&ShopDataNotices::instance(), &ShopDataNotices::replaced, this, &DamagePageProvider::reset);
    }

    /// Whether the pick list shows in place of the chosen list; set by the screen, which
    /// redraws itself (no notification).
    bool isResultVisible() const { return showSearchList(); }
    void setResultVisible(bool visible) { setShowSearchList(visible); }
};
