#pragma once
// The query for customers by the conditions of the object-information query.

#include "platform/instrument/ObjectIdQuery.h"

class CustomerQuery : public ObjectIdQuery
{
public:
    ClassIDTYPE GetClassID() const override { return ClassIDs::Kunde; }
};
