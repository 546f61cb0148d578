/*
 * Maps the billing route to a builder that makes a new screen at each call, on the registry's
 * provider.
 */
#include "invoice/invoiceroutes.h"

#include "checkout/pdfconverterprovider.h"
#include "invoice/pdfconverterscreen.h"
#include "shell/zandrelapp.h"

QHash<QString, ScreenBuilder> invoiceRoutes(ZandrelApp &app)
{
    // The builder holds a reference to the app, which must outlive the table.
    return {
        {QStringLiteral("/business_billing_screen"),
         [&app](const RouteSettings &settings) -> QWidget * {
             return new PdfConverterScreen(app.registry().get<PdfConverterProvider>(),
                                           settings.arguments.value<SellerProductlist>());
         }},
    };
}
