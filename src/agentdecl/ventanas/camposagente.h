#pragma once
// Los campos del agente y del período que comparten las ventanas de las declaraciones y de los
// listados del agente: lo que pasa al dejar la C.U.I.T., el año y el mes, y el selector de
// contribuyentes directos.
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace rvx {

// Los controles del agente y del período, con sus nombres de siempre, en una cuadrícula de dos filas:
// "C.U.I.T." (msknCuit), "..." (cmdSeleccionar) y el nombre (lblcRazSoc); "Año:" (mskAno) y "Mes:" (mskMes).
struct CamposAgente {
    QLineEdit* cuit = nullptr;
    QPushButton* seleccionar = nullptr;
    QLabel* nombre = nullptr;
    QLineEdit* anio = nullptr;
    QLineEdit* mes = nullptr;
    QGridLayout* cuadricula = nullptr;
};
CamposAgente ArmarCamposAgente(QWidget* ventana);

class CampoFecha;
// El cuadro "Fecha de Vencimiento:" con el rótulo "Fecha:" y su campo de fecha, de solo lectura (el
// vencimiento sale del calendario fiscal, no se escribe).
struct CuadroVencimiento {
    QGroupBox* cuadro = nullptr;
    CampoFecha* fecha = nullptr;
};
CuadroVencimiento ArmarVencimiento(QWidget* ventana, const char* nombreCampo);

// Al dejar la C.U.I.T.: incompleta, nada; con el dígito verificador mal, "C.U.I.T. inválido." (con el
// título de la ventana) y el campo señalado; válida, la razón social del contribuyente directo (vacía
// si no está). true solo en el último caso.
bool SalirCuitAgente(QWidget* ventana, QLineEdit* cuit, QLabel* nombre);
// Al dejar el año: vacío, nada; con menos de cuatro cifras, "Año inválido." y el campo señalado. true
// con cuatro cifras.
bool SalirAnioAgente(QLineEdit* anio);
// Al dejar el mes: vacío, nada; fuera de 1 a 12, "Mes inválido." y el campo señalado; si no, con el
// cero delante y true.
bool SalirMesAgente(QLineEdit* mes);
// El selector de contribuyentes directos, si no está abierto ya: vacía la C.U.I.T. y el nombre antes
// de abrirlo y pone lo elegido. true si se eligió uno.
bool ElegirAgente(QWidget* ventana, QLineEdit* cuit, QLabel* nombre);

}  // namespace rvx
