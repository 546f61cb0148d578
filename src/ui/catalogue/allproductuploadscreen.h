#pragma once

#include "records/session.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

/// "All Product upload": hands out the product template and imports a picked workbook into
/// the local catalogue in one batch.
class AllProductUploadScreen : public QWidget
{
    Q_OBJECT
public:
    /// Read at every opening from "shop_info".
    static inline QString shopId;
    static inline std::vector<ShopCategory::Records> globalCategoryList;
    /// Picks the workbook; an empty answer cancels. Tests replace it.
    static inline std::function<QString(QWidget *)> pickFile;

    explicit AllProductUploadScreen(QWidget *parent = nullptr);

    static void getShopCategory();
    /// "Download Product format file".
    QCoro::Task<> readExcelFile();
    /// "Upload All Product".
    QCoro::Task<> openExcelPicker();
    /// The import of the picked file, read off the window's thread under the loading overlay.
    QCoro::Task<> importFile(QString path);
};
