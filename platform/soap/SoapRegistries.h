#pragma once

#include <QtGlobal>

namespace soap {

class TInvokableClassRegistry;
class TRemotableTypeRegistry;

// The runtime's two registries: created on first use, freed together by ReleaseSoapRegistries.
TInvokableClassRegistry &InvRegistry();
TRemotableTypeRegistry &RemTypeRegistry();
bool SoapRegistriesExist();
void ReleaseSoapRegistries();

// One counter across both registries, so that their entries can be told apart in the order they came.
quint64 nextRegistrationSequence();

} // namespace soap
