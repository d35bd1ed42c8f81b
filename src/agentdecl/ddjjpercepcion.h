#pragma once
// Declaración jurada mensual del agente de percepción (formulario S.I. 2221): totales del mes sobre
// todas las percepciones (las notas de crédito restan), la consulta Q330Prev con una línea por
// concepto y alícuota, la declaración en cero cuando no hubo percepciones, el PDF417 de 283
// caracteres y la impresión con sus dos copias. Lo demás es lo de ddjjagente.h. Sin widgets: la
// ventana frmp330 y la orden "imprimir ddjj-percepcion".
#include <QList>

#include "agentdecl/ddjjagente.h"

namespace rvx::ddjjpercepcion {

extern const ddjjagente::TipoDDJJ kDDJJPercepcion;

struct Totales {
    double impuesto = 0;
    double adicional = 0;
    double pagoACuenta = 0;
    double total = 0;  // nunca negativo
};
// Los totales del mes de las percepciones del agente.
Totales CalcularTotales(BaseDatos& bd, Cuit cuit, int anio, int mes, double pagoACuenta);

// Los 283 caracteres del PDF417 (la tasa de cada línea es nAlicuota).
QString TextoPDF417(const ddjjagente::DatosDDJJ& d, const QList<ddjjagente::LineaDDJJ>& lineas, const Totales& t);

// Arma Q330Prev y Q330, el PDF417 y las copias; el período queda declarado solo cuando salieron
// todas en papel. false si no salió todo.
bool ImprimirDDJJPercepcion(BaseDatos& bd, ddjjagente::DatosDDJJ d, SalidaCopias& salida, ErrorInforme* error = nullptr);

}  // namespace rvx::ddjjpercepcion
