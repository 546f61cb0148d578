/*
 * Keeps the latest reply of the lookup by name or barcode and notifies listeners when it is
 * replaced; a reset replaces it with an empty reply, so listeners hear of that too.
 */
#pragma once

#include "records/catalogue.h"
#include "shell/stateholder.h"

/// The upload lookup's last reply, which the hit dialog lists.
class ProductByNameAndBarcodeProvider : public StateHolder
{
    Q_OBJECT
public:
    using StateHolder::StateHolder;

    const ProductByNameOrBarcodeResponse &productResponse() const { return m_response; }
    void setProductResponse(ProductByNameOrBarcodeResponse response)
    {
        m_response = std::move(response);
        notifyListeners();
    }
    void reset() override { setProductResponse({}); }

private:
    ProductByNameOrBarcodeResponse m_response;
};
