#pragma once
#include <string>

#include "host/scene/component.h"
#include "host/scene/node_ref.h"

namespace host {
class Engine;
class Node;
}  // namespace host

// Something the player buys by standing in its floor zone: a table, a source, a cash desk, and
// whatever else joins the opening order. The unlocking loads, pays into, opens and reports
// every kind through this shape alone, so a new kind needs no branch there.
//
// To join: derive the component from UnlockableObject instead of host::Component, implement
// the seven pure operations on the members it already has, override Opened() if opening it
// must tell the rest of the game, and override SetZoneOpen() if its zone is not an
// UnlockZoneComponent on its UnlockPoint().
class UnlockableObject : public host::Component {
public:
    // The node name keys the object's saved remaining price, its design event and its entry
    // in the report.
    const std::string& GetName() const;

    // What is left to pay; zero or less is paid for.
    virtual int GetPrice() const = 0;
    virtual void SetPrice(int price) = 0;
    // Its turn in the opening order: its zone is offered once the counter reaches it.
    virtual int GetOpeningNumber() const = 0;
    // Whether it is open; setting it shows the open or the locked look. Opening must take the
    // zone out of play (deactivate the node that carries it), as the stations do: a zone still
    // registered is loaded, and so opened, again at every turn of the opening order.
    virtual bool GetStatus() const = 0;
    virtual void SetStatus(bool status) = 0;
    // Where the price bubble sits.
    virtual host::Node* UnlockPoint() const = 0;
    // Where the unlock effect plays.
    virtual host::Node* LockPoint() const = 0;

    // Offers the zone for payment or withdraws it. By default: the UnlockZoneComponent on
    // UnlockPoint() shows or hides its marking and its trigger volume.
    virtual void SetZoneOpen(bool status);
    // Called once SetStatus(true) has run, whether by a payment or at loading, for what the
    // opening tells the rest of the game. By default nothing.
    virtual void Opened(host::Engine& /*engine*/) {}

protected:
    // The open/locked swap that stations share: the open look shows and the unlock node
    // (with its zone) hides when open, and the other way round.
    static void ShowLook(bool status, const host::NodeRef& openLook,
                         const host::NodeRef& lockedLook);
};
