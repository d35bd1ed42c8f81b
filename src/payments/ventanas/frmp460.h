#pragma once
// "Volante de Pago": contribuyente y período, los doce importes, el vencimiento y la fecha de pago,
// el cheque; graba el volante y lo imprime. Las reglas están en payments/volante.h y
// payments/impresionvolante.h; aquí, la pantalla y sus teclas.
//
// El diálogo de reimpresión del volante usa una instancia oculta como motor: pone el C.U.I.T., el año
// y el mes, llama a ExisteContribuyente, ExisteBoleta, IniciaFormulario, AsignarVencimiento,
// CompruebaParaAcerarTotales y SumaTodos, y después a ImprimirDesdeAfuera o VistaPreviaDesdeAfuera.
// Nada de eso necesita la ventana a la vista.
#include <array>
#include <optional>

#include "common/ventanas/dialogo.h"
#include "payments/impresionvolante.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace rvx {

class CampoFecha;
class SalidaCopias;

class frmp460 : public Dialogo {
    Q_OBJECT
public:
    static constexpr int kTemaAyuda = 40;

    explicit frmp460(QWidget* padre = nullptr);

    // El C.U.I.T. del contribuyente en pantalla, como número.
    double nCuit = 0;

    QLineEdit* mskCuit() const { return mskCuit_; }
    QLineEdit* mskAno() const { return mskAno_; }
    QLineEdit* mskMes() const { return mskMes_; }

    void IniciaForma(bool blnCuit);
    bool ExisteContribuyente(double cuit);
    bool ExisteBoleta();
    void IniciaFormulario();
    bool AsignarVencimiento();
    void CompruebaParaAcerarTotales();
    void AcerarTotales();
    void SumaTodos();
    void Activa();
    void Desactiva();

    // Impresión: las dos copias, o la del Organismo en la vista previa.
    void Imprimir(const QString& strNombreReporte);
    void VistaPrevia(const QString& strNombreReporte);
    bool ImprimirDesdeAfuera(const QString& strNombreReporte);
    bool VistaPreviaDesdeAfuera(const QString& strNombreReporte);
    void ImprimirBoleta(const QString& strNombreReporte, const QString& strAquien);
    // Lo mismo hacia cualquier salida (la de las ventanas o un PDF).
    bool imprimirEn(SalidaCopias& salida, bool desdeAfuera, const QString& plantilla);

    // Actuali&zar.
    void grabar();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* e) override;
    void entrarCampo(QWidget* campo) override;
    void salirCampo(QWidget* campo, QWidget* destino) override;

private:
    void armar();
    QWidget* armarDatos();
    QWidget* armarTotales();
    void conectar();

    void elegirPestana(int indice);
    bool controlarArriba();
    void mostrarPagina(int indice);

    void salirCuit();
    void cargarContribuyente();
    void selectorContribuyentes();
    void salirPeriodo(QLineEdit* campo);

    void mostrarImporte(QLineEdit* campo, double valor);
    std::optional<double> importe(int i) const;
    volante::Importes importes() const;
    void estimarRecargo();
    void cambioFecha(bool vencimiento);
    volante::DatosImpresion datosImpresion() const;
    bool tieneContribuyente() const { return contribuyente_.has_value(); }

    QLineEdit* mskCuit_ = nullptr;
    QPushButton* cmdSeleccionar_ = nullptr;
    QLabel* lblContribuyente_ = nullptr;
    QLineEdit* mskAno_ = nullptr;
    QLineEdit* mskMes_ = nullptr;
    QTabWidget* TabStrip_ = nullptr;
    // Dat&os.
    QLabel* lblnCodCalle_ = nullptr;
    QLabel* lblcNomCalle_ = nullptr;
    QLabel* lblNro_ = nullptr;
    QLabel* lblPiso_ = nullptr;
    QLabel* lblDpto_ = nullptr;
    QLabel* lblCodLoca_ = nullptr;
    QLabel* lblLoca_ = nullptr;
    QLabel* lblPostal_ = nullptr;
    QLabel* lblProv_ = nullptr;
    QLineEdit* mskNroCheque_ = nullptr;
    CampoFecha* fudFechaCheque_ = nullptr;
    QLineEdit* txtBanco_ = nullptr;
    QLineEdit* txtLocaBanco_ = nullptr;
    // &Totales.
    std::array<QLineEdit*, volante::kCantidadImpuestos> importes_{};
    QLineEdit* MskTotalAPagar_ = nullptr;
    CampoFecha* fudVencimiento_ = nullptr;
    CampoFecha* fudPago_ = nullptr;
    // Botones y estado.
    QPushButton* cmdActualizar_ = nullptr;
    QPushButton* cmdVistaPrevia_ = nullptr;
    QPushButton* cmdImprimir_ = nullptr;
    QPushButton* cmdAyuda_ = nullptr;
    QPushButton* cmdSalir_ = nullptr;
    QPushButton* cmdAnterior_ = nullptr;
    QPushButton* cmdSiguiente_ = nullptr;
    QStatusBar* sbr210_ = nullptr;

    std::optional<volante::ContribuyenteVolante> contribuyente_;  // ExisteContribuyente
    std::optional<volante::Volante> guardado_;                    // ExisteBoleta
    bool boletaLeida_ = false;        // ExisteBoleta ya corrió (el cursor de la boleta está abierto)
    bool periodoDistinto_ = false;
    bool ingresosCambiados_ = false;
    bool cambiandoPestana_ = false;
    int pestana_ = 0;
    bool mostrada_ = false;
};

}  // namespace rvx
