#pragma once

// What Ex_F_RResumo_Compras_Animais does: creates the purchase-summary window and shows it,
// modally after the clock check, or modelessly at once.
class ReportRequest final {
public:
    static void abrirResumoComprasAnimais(bool modal);

    // Server and workstation clocks as day numbers, both to the second; more than 0.125 day
    // apart (3 hours) is too far for a report of dates. Exactly 0.125 still passes.
    static bool clocksTooFarApart(double server, double local);

    static constexpr const char *ClockWarning = "Data/hora do servidor é muito diferente do computador local.";
};
