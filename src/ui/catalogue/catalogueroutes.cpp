/*
 * Maps route names to builders of the catalogue's screens. The app's feature registry is stored
 * first, and each builder makes a new widget whenever it is called.
 */
#include "catalogueroutes.h"

#include "catalogue/allproductuploadscreen.h"
#include "catalogue/catalogueui.h"
#include "catalogue/createcategoryscreen.h"
#include "catalogue/productreportscreens.h"
#include "catalogue/shopproductinfoscreen.h"
#include "catalogue/shopproductsearchscreen.h"
#include "catalogue/uploadproductscreen.h"
#include "shell/zandrelapp.h"

QHash<QString, ScreenBuilder> catalogueRoutes(ZandrelApp &app)
{
    // Must be set before a builder runs: CreateCategoryScreen calls catalogueRegistry in its
    // constructor, and that throws while none is set.
    setCatalogueRegistry(&app.registry());
    // Wraps a maker without arguments as a ScreenBuilder that ignores the route settings.
    auto builds = [](auto make) -> ScreenBuilder {
        return [make](const RouteSettings &) -> QWidget * { return make(); };
    };
    return {
        {QStringLiteral("/product_info_screen"), builds([] { return new ShopProductInfoScreen; })},
        {QStringLiteral("/free_product_info_screen"), builds([] { return new FreeProductInfoScreen; })},
        {QStringLiteral("/product_search_screen"),
         [](const RouteSettings &settings) -> QWidget * {
             // Arguments of another type, or none, leave this empty, and the screen is given
             // nullopt.
             std::optional<ProductSearchPageArgument> argument;
             if (settings.arguments.metaType() == QMetaType::fromType<ProductSearchPageArgument>())
                 argument = settings.arguments.value<ProductSearchPageArgument>();
             return new ShopProductSearchScreen(argument);
         }},
        {QStringLiteral("/uploadproduct_screen"), builds([] { return new UploadProductScreen; })},
        {QStringLiteral("/all_product_upload_screen"), builds([] { return new AllProductUploadScreen; })},
        {QStringLiteral("/create_category"), builds([] { return new CreateCategoryScreen; })},
    };
}
