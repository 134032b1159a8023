#pragma once

#include "reports/register_listings.h"

class QWidget;

// The supplier, requisitioner and employee listings have no window of their own: the menu item
// reads the register through a connection of the report's own and previews the listing at once;
// the preview owns the laid-out pages and frees them when it closes.
class RegisterListingPreview
{
public:
    explicit RegisterListingPreview(RegisterListing listing) : m_listing(listing) {}
    virtual ~RegisterListingPreview() = default;

    // False when the register cannot be read; the error box (over parent) says why.
    bool show(QWidget *parent) const;

private:
    RegisterListing m_listing;
};

class Trep_supply : public RegisterListingPreview
{
public:
    Trep_supply() : RegisterListingPreview(RegisterListing::Suppliers) {}
};

class Trep_customer : public RegisterListingPreview
{
public:
    Trep_customer() : RegisterListingPreview(RegisterListing::Requisitioners) {}
};

class TrepSale : public RegisterListingPreview
{
public:
    TrepSale() : RegisterListingPreview(RegisterListing::Employees) {}
};
