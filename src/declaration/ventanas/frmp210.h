#pragma once
// Declaración jurada mensual del contribuyente directo (formulario SI2201): contribuyente y período
// arriba, cinco pestañas (datos, actividades, retenciones, percepciones, totales) y las órdenes a la
// derecha. Las reglas (carga, cálculo, grabación, limpieza) están en declaration/declaracion.h; los
// anexos en anexodeclaracion.h; los renglones en lineasdeclaracion.h.
//
// El diálogo de reimpresión usa la ventana sin mostrarla: escribe mskCuit, mskAno y mskMes y llama a
// CargarForma, LimpiarForma e imprime.

#include "common/ventanas/dialogo.h"
#include "declaration/declaracion.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;

namespace rvx {

class AnexoDeclaracion;
class CampoFecha;
class LineasDeclaracion;

class frmp210 : public Dialogo {
    Q_OBJECT
public:
    explicit frmp210(QWidget* padre = nullptr);

    // La declaración del C.U.I.T., año y mes escritos. true si quedó cargada.
    bool CargarForma();
    // Vacía la ventana (conserva el C.U.I.T.).
    void LimpiarForma();
    // "Actuali&zar": graba lo que se ve. true si quedó grabada.
    bool Actualizar();
    // "&Importar" de la pestaña del tipo (kRetencion o kPercepcion).
    void Importar(QChar tipo);
    // "Im&primir" (la declaración y sus anexos, dos copias de cada uno) o "&Vista Previa" (la copia
    // del Organismo de la declaración). El diálogo de reimpresión los llama con la ventana oculta.
    bool Imprimir(bool vistaPrevia);
    void ImprimirAnexoReP(QChar tipo, bool vistaPrevia);

    bool cargada() const { return cargada_; }
    // La declaración tal como está en la pantalla (con sus totales calculados).
    declaracion::Declaracion declaracionPantalla() const;
    QString panel(int n) const;  // texto de los paneles 1 a 3 de la barra de estado

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void entrarCampo(QWidget* campo) override;
    void salirCampo(QWidget* campo, QWidget* destino) override;

private:
    void armar();
    QWidget* armarDatos();
    QWidget* armarTotales();
    void elegirPestana(int indice);
    void habilitar(bool cargada);
    void mensaje(int panel, const QString& texto);

    void selectorContribuyentes();
    void salirCuit();
    bool mostrarContribuyente(Cuit cuit);
    void salirPeriodo(QLineEdit* campo);
    void cargarSiCorresponde();
    void mostrar(const declaracion::Declaracion& d);
    void recalcular();
    void montoAproximado();
    void cambioFecha();
    void editado();

    // Arriba.
    QLineEdit* mskCuit_ = nullptr;
    QPushButton* cmdSeleccionar_ = nullptr;
    QLabel* lblCuit_ = nullptr;
    QLabel* lblContribuyente_ = nullptr;
    QLabel* lblAno_ = nullptr;
    QLabel* lblMes_ = nullptr;
    QLineEdit* mskAno_ = nullptr;
    QLineEdit* mskMes_ = nullptr;
    QTabWidget* TabStrip_ = nullptr;
    QPushButton* cmdAnterior_ = nullptr;
    QPushButton* cmdSiguiente_ = nullptr;
    // Datos.
    QLabel *lblnCodCalle_, *lblcNomCalle_, *lblNro_, *lblPiso_, *lblDpto_, *lblCodLoca_, *lblLoca_, *lblPostal_, *lblProv_;
    QRadioButton* optOriginal_ = nullptr;
    QRadioButton* optRectificativa_ = nullptr;
    QLineEdit* mskNroCheque_ = nullptr;
    CampoFecha* fudFechaCheque_ = nullptr;
    QLineEdit* txtBanco_ = nullptr;
    QLineEdit* txtLocaBanco_ = nullptr;
    CampoFecha* fudVencimiento_ = nullptr;
    CampoFecha* fudPago_ = nullptr;
    // Actividades y anexos.
    LineasDeclaracion* lineas_ = nullptr;
    AnexoDeclaracion* retenciones_ = nullptr;
    AnexoDeclaracion* percepciones_ = nullptr;
    // Totales.
    QLabel *lblIngresos_, *lblAdicional_, *lblRetenciones_, *lblPercepciones_, *lblRotuloSaldo_, *lblSaldo_, *lblFondoSP_, *lblTotal_;
    QLineEdit *txtPagoACuenta_, *txtSaldoAnterior_, *txtFSP_, *txtnAporteSolidario_;
    // Órdenes.
    QPushButton* cmdActualizar_ = nullptr;
    QPushButton* cmdVistaPrevia_ = nullptr;
    QPushButton* cmdImprimir_ = nullptr;
    QStatusBar* barra_ = nullptr;
    QLabel* paneles_[3] = {nullptr, nullptr, nullptr};

    declaracion::Declaracion decl_;  // la cargada: sus renglones y anexos, y los totales mostrados
    QString carpetaProduccion_;
    Cuit cuitMostrado_;              // el contribuyente cuyo nombre se ve
    bool cargada_ = false;
    bool limpiando_ = false;
    bool avisando_ = false;          // mientras un aviso de período está a la vista
    bool mostrada_ = false;
};

}  // namespace rvx
